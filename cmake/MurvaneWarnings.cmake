# The warnings every target of the project is built with; the build has none of them, in
# every build type. CI's Release build makes them errors.
option(MURVANE_WERROR "Treat the project's warnings as errors" OFF)

function(murvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow $<$<BOOL:${MURVANE_WERROR}>:-Werror>)
endfunction()
