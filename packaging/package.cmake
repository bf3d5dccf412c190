# The Debian package, made by CPack from the normal build:
#   cmake -S . -B build && cmake --build build -j && (cd build && cpack -G DEB)
# It holds what the install rules put in place (the binary, the manual page, the licence as
# the package's copyright file) under /usr; its dependencies are read off the binary by
# dpkg-shlibdeps (package dpkg-dev), so they are the libraries it really loads.

# Debian wants manual pages compressed.
find_program(ROSTER_GZIP gzip)
if(ROSTER_GZIP)
  set(ROSTER_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/roster.1.gz)
  add_custom_command(OUTPUT ${ROSTER_MAN_PAGE}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/man/roster.1 roster.1
                     COMMAND ${ROSTER_GZIP} -9nf roster.1
                     DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/man/roster.1
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     VERBATIM)
  add_custom_target(roster_man_page ALL DEPENDS ${ROSTER_MAN_PAGE})
else()
  set(ROSTER_MAN_PAGE ${CMAKE_CURRENT_SOURCE_DIR}/man/roster.1)
endif()
install(FILES ${ROSTER_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(ROSTER_PACKAGE_MAINTAINER "roster maintainers <maintainers@roster.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME roster)
set(CPACK_PACKAGE_CONTACT ${ROSTER_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grade records of one class, kept from Chinese text menus")
set(CPACK_PACKAGE_DESCRIPTION
    "roster keeps the records of one class of at most 40 students (number, name,\n"
    "gender, birth year and month, four course scores and their average) in the\n"
    "file Kavrel.dat of the current folder. It is driven from numbered menus in\n"
    "Chinese, sorts by average, answers queries, holds an election of class\n"
    "officers, and exports and imports CSV.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A static roster has no libraries for dpkg-shlibdeps to find, yet under a locale whose name
# does not tell its character set it still reads the C library's locale files and the list of
# its converter modules at run time, and those must come from the C library release it was
# built with.
if(ROSTER_STATIC AND NOT ROSTER_SANITIZE)
  execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE ROSTER_LIBC_VERSION
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(ROSTER_LIBC_VERSION MATCHES "([0-9]+)\\.([0-9]+)")
    math(EXPR ROSTER_LIBC_NEXT "${CMAKE_MATCH_2} + 1")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6 (>= ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}), libc6 (<< ${CMAKE_MATCH_1}.${ROSTER_LIBC_NEXT})")
  endif()
endif()
include(CPack)
