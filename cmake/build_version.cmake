# TOLVANE_BUILD_VERSION: the version a build shows (tolvane-sim --version,
# the version resources' texts, the release archives' names), plain on the
# release commit and a pre-release of the next version on any other build;
# TOLVANE_FILE_VERSION: the resources' four numbers; TOLVANE_BUILD_KIND:
# "release" or "dev" (tools/build-version.sh says how each is found).
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/tools/build-version.sh version ${PROJECT_VERSION}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  OUTPUT_VARIABLE build_version
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE build_version_result)
if(NOT build_version_result EQUAL 0)
  message(FATAL_ERROR "tools/build-version.sh could not tell this build's version (above)")
endif()
string(REPLACE "\n" ";" build_version "${build_version}")
list(GET build_version 0 TOLVANE_BUILD_VERSION)
list(GET build_version 1 TOLVANE_FILE_VERSION)
list(GET build_version 2 TOLVANE_BUILD_KIND)
# In the cache for tools/release.sh, which names the archives by it.
set(TOLVANE_BUILD_VERSION ${TOLVANE_BUILD_VERSION} CACHE INTERNAL "the version this build shows")
message(STATUS "tolvane ${TOLVANE_BUILD_VERSION} (${TOLVANE_BUILD_KIND})")

# A commit, a checkout or a changed changelog may change the version: each
# makes the next build configure again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
execute_process(
  COMMAND git rev-parse --show-toplevel --path-format=absolute --git-path logs/HEAD
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  OUTPUT_VARIABLE git_paths
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE git_result
  ERROR_QUIET)
if(git_result EQUAL 0)
  string(REPLACE "\n" ";" git_paths "${git_paths}")
  list(GET git_paths 0 git_top)
  list(GET git_paths 1 head_log)
  if(git_top STREQUAL PROJECT_SOURCE_DIR AND EXISTS ${head_log})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
  endif()
endif()
