# The package's own plug-ins, sound themes and skins. The build tree has the installed layout,
# so build/bin/kelvaro finds them beside itself as an installed program does:
#   <prefix>/lib/kelvaro/plugins/<Name>.kvp and <folder>/<program>   the shipped plug-ins
#   <prefix>/share/kelvaro/Sound/<theme>/, Skins/<skin>/              the shipped themes and skins
# Always lib/, not the multiarch library folder: the program looks for <bin>/../lib/kelvaro/plugins.
set(KELVARO_PLUGIN_DIR lib/kelvaro/plugins)
set(KELVARO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kelvaro)
set(KELVARO_BUILD_PLUGIN_DIR ${CMAKE_BINARY_DIR}/${KELVARO_PLUGIN_DIR})
set(KELVARO_BUILD_DATA_DIR ${CMAKE_BINARY_DIR}/share/kelvaro)

# kelvaro_add_shipped_plugin(<target> <folder> <descriptor>)
# Puts the program of the executable <target> into <plugins>/<folder>/ and its descriptor (a
# .kvp file in code page 1251, copied byte for byte) into <plugins>/, in the build tree and in
# the installed package alike. The descriptor's commands name the program as <folder>\<target>.
function(kelvaro_add_shipped_plugin target folder descriptor)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "kelvaro_add_shipped_plugin: no target ${target}")
  endif()
  get_filename_component(descriptor ${descriptor} ABSOLUTE)
  get_filename_component(name ${descriptor} NAME)
  # The program finds the private string library from either place.
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${KELVARO_BUILD_PLUGIN_DIR}/${folder}
    BUILD_RPATH "$ORIGIN/../../../../bin"
    INSTALL_RPATH "$ORIGIN/../../../../${KELVARO_PRIVATE_LIBDIR}")
  configure_file(${descriptor} ${KELVARO_BUILD_PLUGIN_DIR}/${name} COPYONLY)
  install(TARGETS ${target} RUNTIME DESTINATION ${KELVARO_PLUGIN_DIR}/${folder})
  install(FILES ${descriptor} DESTINATION ${KELVARO_PLUGIN_DIR})
endfunction()

# kelvaro_add_shipped_data(<source folder>): its sound themes (the folders of Sound/) and its
# skins (the folders of Skins/) become the package's own, copied into the build tree at every
# build and installed once. Sets KELVARO_SHIPPED_DATA_EXCLUDES to the install(DIRECTORY)
# options that leave those folders out of an installed copy of <source folder>.
function(kelvaro_add_shipped_data source)
  set(copies)
  set(excludes)
  foreach(kind Sound Skins)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${source}/${kind} CONFIGURE_DEPENDS ${source}/${kind}/*)
    foreach(entry IN LISTS entries)
      if(NOT IS_DIRECTORY ${source}/${kind}/${entry} OR entry MATCHES "^\\.")
        continue()
      endif()
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_directory ${source}/${kind}/${entry}
                                 ${KELVARO_BUILD_DATA_DIR}/${kind}/${entry})
      install(DIRECTORY ${source}/${kind}/${entry} DESTINATION ${KELVARO_DATA_DIR}/${kind})
      # By name: a demo catalogue holds no other entry spelt as a theme or skin folder.
      list(APPEND excludes PATTERN "${entry}" EXCLUDE)
    endforeach()
  endforeach()
  add_custom_target(kelvaro_shipped_data ALL ${copies} VERBATIM)
  set(KELVARO_SHIPPED_DATA_EXCLUDES ${excludes} PARENT_SCOPE)
endfunction()
