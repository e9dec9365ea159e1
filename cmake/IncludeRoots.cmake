# Layers that the build holds. Every header is included as "folder/Header.h", and a target finds the
# headers of a folder only through an include root that the folder's own library exports: a folder
# in the build tree that holds one link, named after the source folder, to it. So
# `#include "store/ExpenseDAO.h"` compiles only in code that links quillet_store, and a wrong-way
# include (the store reaching into the book, the parser into the store's database code) fails to
# build instead of waiting for a review.
#
# quillet_include_root(<target> [HEADERS <file>...])
#   Gives <target> the include root of the folder of the calling CMakeLists.txt (a nested folder
#   keeps its path, "parser/current/Header.h"), PUBLIC for a
#   library (INTERFACE for a header-only one) and PRIVATE for an executable. With HEADERS the root
#   holds links to those files of the folder only: the records a layer owns and lower layers read.
function(quillet_include_root target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  if(arg_HEADERS)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${arg_HEADERS})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
