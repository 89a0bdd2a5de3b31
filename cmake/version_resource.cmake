# tolvane_version_resource(TARGET FILE_NAME FILE_TYPE DESCRIPTION) gives a
# Windows program or DLL the version resource that Explorer shows under
# Properties, Details: the project's version, the product's name, DESCRIPTION
# and the original FILE_NAME. FILE_TYPE is VFT_APP or VFT_DLL.
function(tolvane_version_resource target file_name file_type description)
  set(VERSION_FILE_NAME ${file_name})
  set(VERSION_FILE_TYPE ${file_type})
  set(VERSION_DESCRIPTION ${description})
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
