# The libraries the panel is built on, found through pkg-config.
#
# murvane_find_dependencies(<module>...)
#   Makes an imported target Murvane::deps::<module> of each pkg-config module: its include
#   folders and other compile flags, its libraries, folders and other link flags. The build
#   and the installed package find them alike. It is a function and caches nothing, so that
#   the project calling it keeps no variables of it (pkg_check_modules would leave its
#   results in the cache of the user's project).

function(murvane_find_dependencies)
  if(ARGC EQUAL 0)
    return()
  endif()
  find_program(pkg_config NAMES pkg-config pkgconf NO_CACHE)
  if(NOT pkg_config)
    message(FATAL_ERROR "Murvane: pkg-config is needed to find ${ARGN}")
  endif()
  foreach(module IN LISTS ARGN)
    if(TARGET Murvane::deps::${module})
      continue()
    endif()
    foreach(query cflags libs)
      execute_process(COMMAND "${pkg_config}" --${query} ${module}
        OUTPUT_VARIABLE flags ERROR_VARIABLE error RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(failed)
        message(FATAL_ERROR "Murvane: pkg-config found no ${module}: ${error}")
      endif()
      separate_arguments(${query} UNIX_COMMAND "${flags}")
    endforeach()
    set(include_dirs ${cflags})
    list(FILTER include_dirs INCLUDE REGEX "^-I")
    list(TRANSFORM include_dirs REPLACE "^-I" "")
    list(FILTER cflags EXCLUDE REGEX "^-I")
    set(link_dirs ${libs})
    list(FILTER link_dirs INCLUDE REGEX "^-L")
    list(TRANSFORM link_dirs REPLACE "^-L" "")
    set(link_libs ${libs})
    list(FILTER link_libs INCLUDE REGEX "^-l")
    list(TRANSFORM link_libs REPLACE "^-l" "")
    list(FILTER libs EXCLUDE REGEX "^-[lL]")
    add_library(Murvane::deps::${module} INTERFACE IMPORTED)
    set_target_properties(Murvane::deps::${module} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${include_dirs}"
      INTERFACE_COMPILE_OPTIONS "${cflags}"
      INTERFACE_LINK_DIRECTORIES "${link_dirs}"
      INTERFACE_LINK_LIBRARIES "${link_libs}"
      INTERFACE_LINK_OPTIONS "${libs}")
  endforeach()
endfunction()
