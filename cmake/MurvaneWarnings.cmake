# The warnings every target of the project is built with; the build has none of them.
function(murvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
endfunction()
