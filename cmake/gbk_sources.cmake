# The program's texts are written in the sources as readable Chinese (UTF-8) and must reach
# the binary as GBK bytes, the encoding of every text it shows and stores. Every source is
# compiled from a copy whose non-ASCII characters are the octal escapes of their GBK bytes
# (tools/escape_gbk.py), the same way with any compiler: GCC's -fexec-charset is not needed,
# and Clang, which has no such option, builds the same bytes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
get_filename_component(ROSTER_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# Sets out to the GBK copies of the given sources (paths relative to the project's root).
function(roster_gbk_copies out)
  set(copies "")
  foreach(relative ${ARGN})
    set(source ${ROSTER_ROOT}/${relative})
    set(copy ${CMAKE_BINARY_DIR}/gbk/${relative})
    add_custom_command(OUTPUT ${copy}
                       COMMAND Python3::Interpreter ${ROSTER_ROOT}/tools/escape_gbk.py ${source} ${copy}
                       DEPENDS ${source} ${ROSTER_ROOT}/tools/escape_gbk.py
                       VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  set(${out} ${copies} PARENT_SCOPE)
endfunction()
