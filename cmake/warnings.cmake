# The warnings every build of the program, its tests, the fuzz targets and the benchmarks
# compiles with. Conversions that change a value's sign or range and names that hide another
# are where a later change turns a harmless line into a defect, so each is written out where
# it happens. CI makes them errors (ROSTER_WERROR); a user's build and the Debian package's
# only show them, so that a newer compiler's new warning never stops a build.
add_compile_options(-Wall -Wextra -Wconversion -Wsign-conversion -Wshadow)
option(ROSTER_WERROR "Make every compiler warning an error (CI's builds)" OFF)
if(ROSTER_WERROR)
  add_compile_options(-Werror)
endif()
