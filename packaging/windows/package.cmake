# The Windows package: a zip that CPack makes from the Windows build,
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
#   cmake --build build-windows -j && (cd build-windows && cpack)
# holding roster.exe, README.txt and LICENSE.txt in one folder roster-VERSION-win64. The texts
# are the README and the licence with CR LF line ends, the README with its byte order mark.
# roster.exe carries the version resource of platform/windows/version.rc, whose values come
# from here.

install(TARGETS roster RUNTIME DESTINATION .)

set(ROSTER_WINDOWS_TEXT ${CMAKE_CURRENT_LIST_DIR}/windows_text.cmake)
function(roster_windows_text source name bom)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${name} -DBOM=${bom}
                             -P ${ROSTER_WINDOWS_TEXT}
                     DEPENDS ${source} ${ROSTER_WINDOWS_TEXT}
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     VERBATIM)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name} DESTINATION .)
endfunction()
roster_windows_text(${CMAKE_CURRENT_SOURCE_DIR}/README.md README.txt ON)
roster_windows_text(${CMAKE_CURRENT_SOURCE_DIR}/LICENSE LICENSE.txt OFF)
add_custom_target(roster_windows_texts ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/README.txt
                                                   ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)

# The version resource's values, from the project's version.
set(ROSTER_RESOURCE_DIR ${CMAKE_CURRENT_BINARY_DIR}/resources)
foreach(part MAJOR MINOR PATCH TWEAK)
  if(NOT PROJECT_VERSION_${part})
    set(PROJECT_VERSION_${part} 0)
  endif()
endforeach()
file(CONFIGURE OUTPUT ${ROSTER_RESOURCE_DIR}/roster_version.h @ONLY CONTENT [[
// Written by packaging/windows/package.cmake from the project's version, for version.rc.
#define ROSTER_VERSION_NUMBERS @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,@PROJECT_VERSION_TWEAK@
#define ROSTER_VERSION_TEXT "@PROJECT_VERSION@"
#define ROSTER_VENDOR "@CPACK_PACKAGE_VENDOR@"
#define ROSTER_DESCRIPTION "@CPACK_PACKAGE_DESCRIPTION_SUMMARY@"
]])
set(ROSTER_VERSION_RC ${PROJECT_SOURCE_DIR}/platform/windows/version.rc)
set_property(SOURCE ${ROSTER_VERSION_RC} APPEND PROPERTY INCLUDE_DIRECTORIES ${ROSTER_RESOURCE_DIR})
set_property(SOURCE ${ROSTER_VERSION_RC} APPEND PROPERTY OBJECT_DEPENDS ${ROSTER_RESOURCE_DIR}/roster_version.h)

set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)  # the debugging information stays in the build's roster.exe
