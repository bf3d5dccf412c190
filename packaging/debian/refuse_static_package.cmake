# CPack's per-generator settings of a plain (static) build: the Debian package is made only
# from the build configured for it.
if(CPACK_GENERATOR STREQUAL "DEB")
  message(FATAL_ERROR "the Debian package is made from a build configured with -DROSTER_DEBIAN_PACKAGE=ON "
                      "(see packaging/debian/package.cmake)")
endif()
