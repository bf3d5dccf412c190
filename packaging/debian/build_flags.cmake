# The compiler and linker flags of a Debian package build (ROSTER_DEBIAN_PACKAGE): what
# dpkg-buildflags gives with every hardening feature on (stack protector, _FORTIFY_SOURCE,
# format checks, read-only relocations, immediate binding). CMake reads no CPPFLAGS, so the
# preprocessor's flags join the compiler's, as Debian's own CMake builds do.
find_program(ROSTER_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
if(NOT DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all)
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  # From the source folder, so that -ffile-prefix-map writes paths relative to it.
  execute_process(COMMAND ${ROSTER_DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE ROSTER_DEB_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${ROSTER_DEB_CPPFLAGS} ${ROSTER_DEB_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${ROSTER_DEB_LDFLAGS}")
