# Header-only libraries from the build machine's Debian packages, each named
# by a header it must have. Natively they are in the compiler's own include
# tree; the cross build links in only their own folders, never the machine's
# include tree.
function(tolvane_library_headers target)
  set(linked ${CMAKE_BINARY_DIR}/library-headers)
  foreach(header IN LISTS ARGN)
    if(NOT EXISTS /usr/include/${header})
      message(FATAL_ERROR "/usr/include/${header} is missing; run tools/install-deps.sh")
    endif()
    if(CMAKE_CROSSCOMPILING)
      string(REGEX REPLACE "/.*" "" folder ${header})
      file(MAKE_DIRECTORY ${linked})
      file(CREATE_LINK /usr/include/${folder} ${linked}/${folder} SYMBOLIC)
    endif()
  endforeach()
  if(CMAKE_CROSSCOMPILING)
    target_include_directories(${target} SYSTEM PUBLIC ${linked})
  endif()
endfunction()
