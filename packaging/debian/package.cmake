# The install on Linux and the Debian package made from it. A plain install puts the binary,
# the manual page and the licence under the prefix. The package comes from a build of its own:
#   cmake -S . -B build-deb -DROSTER_DEBIAN_PACKAGE=ON -DBUILD_TESTING=OFF
#   cmake --build build-deb -j && (cd build-deb && cpack -G DEB)
# There the binary is linked against the system's libraries, which dpkg-shlibdeps (package
# dpkg-dev) reads off it for the Depends field, is stripped as Debian strips, and the package
# documents itself as Debian wants: a machine-readable copyright file and a changelog.

install(TARGETS roster RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian wants manual pages and changelogs compressed, reproducibly (no name, no time stamp).
find_program(ROSTER_GZIP gzip)
function(roster_gzip source name)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${name}
                     COMMAND ${ROSTER_GZIP} -9nf ${name}
                     DEPENDS ${source}
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     VERBATIM)
endfunction()
if(ROSTER_GZIP)
  set(ROSTER_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/roster.1.gz)
  roster_gzip(${CMAKE_CURRENT_SOURCE_DIR}/man/roster.1 roster.1)
  add_custom_target(roster_man_page ALL DEPENDS ${ROSTER_MAN_PAGE})
else()
  set(ROSTER_MAN_PAGE ${CMAKE_CURRENT_SOURCE_DIR}/man/roster.1)
endif()
install(FILES ${ROSTER_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(NOT ROSTER_DEBIAN_PACKAGE)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  # A static roster is the wrong binary for a Debian package (cpack's config script says so).
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/refuse_static_package.cmake)
  return()
endif()

# The changelog of a native package is changelog.gz, and its newest entry is this version.
set(ROSTER_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/changelog)
file(STRINGS ${ROSTER_CHANGELOG} ROSTER_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT ROSTER_CHANGELOG_TOP MATCHES "^roster \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog must start with an entry for roster ${PROJECT_VERSION}: "
                      "\"${ROSTER_CHANGELOG_TOP}\"")
endif()
if(NOT ROSTER_GZIP)
  message(FATAL_ERROR "the Debian package needs gzip")
endif()
roster_gzip(${ROSTER_CHANGELOG} changelog)
add_custom_target(roster_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Stripped as dh_strip does: no symbols, and none of the compiler's .comment and .note notes.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                                      --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/roster\"
                              COMMAND_ERROR_IS_FATAL ANY)")

# The Maintainer's name and address, as the changelog's newest entry gives them.
execute_process(COMMAND dpkg-parsechangelog -l ${ROSTER_CHANGELOG} -S Maintainer
                OUTPUT_VARIABLE ROSTER_CHANGELOG_MAINTAINER OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(ROSTER_PACKAGE_MAINTAINER ${ROSTER_CHANGELOG_MAINTAINER}
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT ${ROSTER_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION
    "roster keeps the records of one class of at most 40 students (number, name,\n"
    "gender, birth year and month, four course scores and their average) in the\n"
    "file Kavrel.dat of the current folder. It is driven from numbered menus in\n"
    "Chinese, sorts by average, answers queries, holds an election of class\n"
    "officers, and exports and imports CSV.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
