# pensuite_target_headers(<target> [<folder or header>...])
#
# What a library target calls instead of target_include_directories(<target> PUBLIC ${PROJECT_SOURCE_DIR}):
# the target publishes its own headers only. They are staged as links under
# <build>/include/<target>/ at their paths below the source root, so "#include "platform/ipc/mail_wire.h""
# stays the same everywhere, and a target's sources see their own headers plus those of what they link. A
# header of a layer the target does not link is not found, and the build stops there.
#
# Without further arguments the target's headers are those below the calling folder, leaving out tests/
# folders and sub-folders with a CMakeLists.txt of their own (other layers). Folders or single headers
# (relative to the calling folder) name them explicitly, e.g. a test helper library's tests/ folder.
# A header added later is seen at the next build (the folder is globbed again).
function(pensuite_target_headers target)
  set(headers "")
  if(ARGC EQUAL 1)
    set(base "${CMAKE_CURRENT_SOURCE_DIR}")
    file(GLOB_RECURSE found LIST_DIRECTORIES false CONFIGURE_DEPENDS "${base}/*.h" "${base}/*.hpp")
    foreach(header IN LISTS found)
      file(RELATIVE_PATH rel "${base}" "${header}")
      get_filename_component(folder "${rel}" DIRECTORY)
      set(own TRUE)
      set(walk "")
      if(folder)
        string(REPLACE "/" ";" parts "${folder}")
        foreach(part IN LISTS parts)
          string(APPEND walk "/${part}")
          if(part STREQUAL "tests" OR EXISTS "${base}${walk}/CMakeLists.txt")
            set(own FALSE)
            break()
          endif()
        endforeach()
      endif()
      if(own)
        list(APPEND headers "${header}")
      endif()
    endforeach()
  else()
    foreach(item IN LISTS ARGN)
      get_filename_component(path "${item}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      if(IS_DIRECTORY "${path}")
        file(GLOB_RECURSE found LIST_DIRECTORIES false CONFIGURE_DEPENDS "${path}/*.h" "${path}/*.hpp")
        list(APPEND headers ${found})
      elseif(EXISTS "${path}")
        list(APPEND headers "${path}")
      else()
        message(FATAL_ERROR "pensuite_target_headers(${target}): no such header or folder: ${item}")
      endif()
    endforeach()
  endif()

  # Links, not copies: an edited header is seen at once, and the staged folder is rebuilt at each configure
  # so a removed header disappears from it.
  set(stage "${CMAKE_BINARY_DIR}/include/${target}")
  file(REMOVE_RECURSE "${stage}")
  file(MAKE_DIRECTORY "${stage}")
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${header}")
    get_filename_component(folder "${stage}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${header}" "${stage}/${rel}" SYMBOLIC)
  endforeach()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${stage}")
  else()
    target_include_directories(${target} PUBLIC "${stage}")
  endif()
endfunction()
