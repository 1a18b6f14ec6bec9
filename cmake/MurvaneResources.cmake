# Resources embedded in an executable, found at run time through module 0.
#
# murvane_add_resources(<target> [RCDATA|BITMAP|ICON <name-or-number> <file>]...)
#   A name of digits only is a number, anything else a name (found case-insensitively).
#   BITMAP holds a DIB: a .bmp file's 14-byte file header is dropped when it is embedded.
#   ICON and RCDATA hold the file as it is. The bytes are generated into a source file of
#   the target at build time, so a changed file is embedded again.
#
# murvane_add_form_resource(<target> <NAME> <form.dfm> [UNCHECKED])
#   Checks a form description (text or binary) with `mrvform check` at build time: an error
#   fails the build, printed as "file:line:col: error: ... [code]" with the file's absolute
#   path, so that an IDE jumps to it; warnings are printed and the build goes on. Then converts
#   it to the binary stream with `mrvform convert --to stream` and embeds it as RCDATA <NAME>,
#   and beside it as RCDATA <NAME>.LINES where each record stands in the text, so that an error
#   in the description at run time names the file and the line and column its author wrote.
#   The file is named there relative to the top source folder (CMAKE_SOURCE_DIR) when it lies
#   inside it, so that the program does not carry the build machine's paths.
#   UNCHECKED embeds the description without the check: for one that is broken on purpose, or
#   one of classes that only the program registers, which mrvform does not know.

function(murvane_add_resources target)
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR rest "${count} % 3")
  if(count EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "murvane_add_resources(${target}): expected triples of type, name and file")
  endif()

  get_property(serial TARGET ${target} PROPERTY MURVANE_RESOURCE_SERIAL)
  if(NOT serial)
    set(serial 0)
  endif()
  math(EXPR serial "${serial} + 1")
  set_property(TARGET ${target} PROPERTY MURVANE_RESOURCE_SERIAL ${serial})

  set(manifest "")
  set(files "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR n "${i} + 1")
    math(EXPR f "${i} + 2")
    list(GET args ${i} type)
    list(GET args ${n} name)
    list(GET args ${f} file)
    if(NOT type MATCHES "^(RCDATA|BITMAP|ICON)$")
      message(FATAL_ERROR "murvane_add_resources(${target}): unknown resource type '${type}' (RCDATA, BITMAP or ICON)")
    endif()
    if(name MATCHES "^[0-9]+$")
      if(name GREATER 65535)
        message(FATAL_ERROR "murvane_add_resources(${target}): resource number ${name} is above 65535")
      endif()
    elseif(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_.-]*$")
      message(FATAL_ERROR "murvane_add_resources(${target}): '${name}' is neither a number nor a resource name")
    endif()
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    string(APPEND manifest "${type}\t${name}\t${file}\n")
    list(APPEND files "${file}")
  endforeach()

  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources_${serial}")
  file(CONFIGURE OUTPUT "${base}.txt" CONTENT "${manifest}")
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResources.cmake")
  # Murvane::murvane gives its public headers under murvane/, installed or from the build tree.
  set(header murvane/Resources.h)
  add_custom_command(
    OUTPUT "${base}.cpp"
    COMMAND "${CMAKE_COMMAND}" "-DMANIFEST=${base}.txt" "-DOUTPUT=${base}.cpp" "-DHEADER=${header}" -P "${script}"
    DEPENDS ${files} "${base}.txt" "${script}"
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${base}.cpp")
endfunction()

function(murvane_add_form_resource target name form)
  set(checked TRUE)
  if(ARGC GREATER 3)
    if(NOT ARGC EQUAL 4 OR NOT ARGV3 STREQUAL "UNCHECKED")
      message(FATAL_ERROR "murvane_add_form_resource(${target}): expected UNCHECKED or nothing after the file")
    endif()
    set(checked FALSE)
  endif()
  # In the source tree the tool is built first; an installed one is an imported executable,
  # which a custom command can only depend on as a file.
  if(TARGET mrvform)
    set(tool mrvform)
    set(tool_dependency mrvform)
  elseif(TARGET Murvane::mrvform)
    set(tool Murvane::mrvform)
    set(tool_dependency $<TARGET_FILE:Murvane::mrvform>)
  else()
    message(FATAL_ERROR "murvane_add_form_resource(${target}): the mrvform tool is not known here")
  endif()
  get_filename_component(form "${form}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(binary "${CMAKE_CURRENT_BINARY_DIR}/${target}_forms/${name}.bin")
  set(lines "${CMAKE_CURRENT_BINARY_DIR}/${target}_forms/${name}.lines")
  # The converter stores the file as it is given: relative, from the top source folder.
  file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${form}")
  if(relative MATCHES "^\\.\\./" OR IS_ABSOLUTE "${relative}")
    set(relative "${form}")
  endif()
  set(check "")
  if(checked)
    set(check COMMAND $<TARGET_FILE:${tool}> check "${form}")
  endif()
  add_custom_command(
    OUTPUT "${binary}" "${lines}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/${target}_forms"
    ${check}
    COMMAND $<TARGET_FILE:${tool}> convert --to stream --lines "${lines}" "${relative}" "${binary}"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    DEPENDS "${form}" ${tool_dependency}
    COMMENT "Checking ${form} and converting it to the binary form"
    VERBATIM)
  murvane_add_resources(${target} RCDATA ${name} "${binary}" RCDATA ${name}.LINES "${lines}")
endfunction()
