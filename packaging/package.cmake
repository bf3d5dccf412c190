# What an install puts in place, and the package CPack makes of it: on Linux the Debian
# package (packaging/debian/), on Windows the zip (packaging/windows/).
include(GNUInstallDirs)
set(CPACK_PACKAGE_NAME roster)
set(CPACK_PACKAGE_VENDOR "roster maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grade records of one class, kept from Chinese text menus")
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/package.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/debian/package.cmake)
endif()
include(CPack)
