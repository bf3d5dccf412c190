# Cross-compiles roster.exe for 64-bit Windows with Debian's MinGW-w64 (packages mingw-w64 and
# g++-mingw-w64-x86-64-posix). Linked statically, so the program needs no MinGW DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ROSTER_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model: the one whose C++ runtime Debian builds with full threading support.
set(CMAKE_C_COMPILER ${ROSTER_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROSTER_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ROSTER_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ROSTER_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
