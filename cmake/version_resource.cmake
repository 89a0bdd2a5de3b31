# tolvane_version_resource(TARGET FILE_NAME FILE_TYPE DESCRIPTION) gives a
# Windows program or DLL the version resource that Explorer shows under
# Properties, Details: the build's version (flagged as a pre-release on any
# build but a release), the product's name, DESCRIPTION and the original
# FILE_NAME. FILE_TYPE is VFT_APP or VFT_DLL.
function(tolvane_version_resource target file_name file_type description)
  set(VERSION_FILE_NAME ${file_name})
  set(VERSION_FILE_TYPE ${file_type})
  set(VERSION_DESCRIPTION ${description})
  if(TOLVANE_BUILD_KIND STREQUAL "release")
    set(VERSION_FILE_FLAGS 0)
  else()
    set(VERSION_FILE_FLAGS VS_FF_PRERELEASE)
  endif()
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
