# Generates ${ROSTER_CHARACTER_TABLES_SOURCE}, the line editor's column widths and word
# characters, with the generator in this folder, which asks the build machine's C library
# (wcwidth, iswalnum under C.UTF-8, iconv for GBK). Only the POSIX line editor uses them, so a
# Windows build does without.
set(ROSTER_CHARACTER_TABLES_SOURCE ${CMAKE_BINARY_DIR}/generated/character_tables.cpp)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/tools/character_tables)
add_custom_command(OUTPUT ${ROSTER_CHARACTER_TABLES_SOURCE}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
                   COMMAND $<TARGET_FILE:generate_character_tables> ${ROSTER_CHARACTER_TABLES_SOURCE}
                   DEPENDS generate_character_tables
                   COMMENT "Generating the line editor's character tables from the C library"
                   VERBATIM)
