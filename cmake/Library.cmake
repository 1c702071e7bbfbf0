# A subsystem: a small static library whose headers are included by their path below src/
# ("gfx/vga.h", "host/output/png_output.h"). Its include root, in the build tree, holds a link to
# its own folder and nothing else, so a library sees the headers of exactly those it depends on:
# PUBLIC where its own headers include theirs, PRIVATE where only its sources do. A demo module
# that includes a host header does not compile.
#
#   qb_library(TARGET [FOLDER DIR] [ROOT DIR] SOURCES ... [PUBLIC ...] [PRIVATE ...])
#
# FOLDER is where the sources and headers are when that is not the calling CMakeLists.txt's own
# folder (the web build makes a library of two of src/host/output's files); SOURCES are relative
# to it. ROOT is what header paths are relative to, src/ unless given; a library whose ROOT is its
# own folder has its headers included by their bare names (the asset generator's "formats.h").
function(qb_library target)
  cmake_parse_arguments(ARG "" "FOLDER;ROOT" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${CMAKE_SOURCE_DIR}/src)
  endif()
  file(RELATIVE_PATH folder ${ARG_ROOT} ${ARG_FOLDER})
  if(folder STREQUAL "")
    set(root ${ARG_FOLDER})
  else()
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${ARG_FOLDER} ${root}/${folder} SYMBOLIC)
  endif()
  set(sources)
  foreach(source ${ARG_SOURCES})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${ARG_FOLDER})
    list(APPEND sources ${source})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  qb_target_options(${target})
endfunction()
