# murvane_public_headers(<header>...)
#   The headers a program includes as <murvane/...>: installed under include/murvane, and
#   copied at configure time into the build tree's include/murvane, which is the include
#   folder of Murvane::murvane for a project that builds the sources as its subproject. Copies,
#   not forwarding headers, so that their quoted includes find each other beside them and
#   the layers' other headers stay off the program's include path.
function(murvane_public_headers)
  foreach(header IN LISTS ARGN)
    get_filename_component(name "${header}" NAME)
    configure_file("${header}" "${MURVANE_BUILD_INCLUDE_DIR}/murvane/${name}" COPYONLY)
  endforeach()
  if(MURVANE_INSTALL)
    install(FILES ${ARGN} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/murvane)
  endif()
endfunction()
