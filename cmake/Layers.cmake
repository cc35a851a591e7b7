# marvoli_headers(TARGET FOLDER): FOLDER (relative to the top folder, e.g. platform/gif) is the
# only folder whose headers TARGET publishes. Each folder gets an include root of its own in the
# build tree that holds nothing but a link to that folder, so "platform/gif/gif.h" resolves only
# for targets that link a library of platform/gif: an include of a folder one does not link fails
# to compile ("No such file or directory"). The top folder itself is never an include directory.
function(marvoli_headers target folder)
  string(REPLACE "/" "_" key "${folder}")
  set(root ${CMAKE_BINARY_DIR}/include/${key})
  if(NOT EXISTS ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
