# install_gzipped(SOURCE DESTINATION [RENAME name]): installs SOURCE compressed as name.gz (the
# source's own name by default), as Debian wants manual pages and changelogs. No time stamp nor
# file name goes into the archive, so the same source always gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)

function(install_gzipped source destination)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "RENAME" "")
  get_filename_component(name ${source} NAME)
  if(arg_RENAME)
    set(name ${arg_RENAME})
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/gzipped
    COMMAND ${GZIP_PROGRAM} -9 --no-name --stdout ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${output})
  install(FILES ${output} DESTINATION ${destination})
endfunction()
