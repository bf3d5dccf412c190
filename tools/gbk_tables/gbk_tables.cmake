# Generates ${ROSTER_GBK_TABLES_SOURCE}, the GBK <-> Unicode tables, with the generator in
# this folder, which asks the build machine's iconv. A native build builds the generator as
# one of its own targets. A cross build (a Windows program built on Linux) cannot run what it
# builds, so the generator is built for the build machine as a separate project with that
# machine's own compiler; -DROSTER_GBK_TABLE_GENERATOR=/path/to/generate_gbk_tables uses one
# built beforehand instead.
set(ROSTER_GBK_TABLE_GENERATOR "" CACHE FILEPATH "A generate_gbk_tables built for the build machine")
set(ROSTER_GBK_TABLES_SOURCE ${CMAKE_BINARY_DIR}/generated/gbk_tables.cpp)

if(ROSTER_GBK_TABLE_GENERATOR)
  set(gbk_generator ${ROSTER_GBK_TABLE_GENERATOR})
  set(gbk_generator_target "")
elseif(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(gbk_host_dir ${CMAKE_BINARY_DIR}/host-tools/gbk_tables)
  set(gbk_generator ${gbk_host_dir}/generate_gbk_tables)
  ExternalProject_Add(gbk_table_generator_host
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${gbk_host_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${gbk_generator})
  set(gbk_generator_target gbk_table_generator_host)
else()
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/tools/gbk_tables)
  set(gbk_generator $<TARGET_FILE:generate_gbk_tables>)
  set(gbk_generator_target generate_gbk_tables)
endif()

add_custom_command(OUTPUT ${ROSTER_GBK_TABLES_SOURCE}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
                   COMMAND ${gbk_generator} ${ROSTER_GBK_TABLES_SOURCE}
                   DEPENDS ${gbk_generator_target} ${gbk_generator}
                   COMMENT "Generating the GBK <-> Unicode tables from iconv"
                   VERBATIM)
