# One place for compiler flags: warnings everywhere (errors with QB_WERROR), sanitizers when
# asked for.
function(qb_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Wold-style-cast)
  if(QB_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QB_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                                             -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  # The fuzz targets steer by the coverage of the demo's code, not only of their own.
  if(QB_BUILD_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A subsystem: a small static library whose headers are included by their path below src/
# ("gfx/vga.h", "host/output/png_output.h"). Its include root, in the build tree, holds a link to
# its own folder and nothing else, so a library sees the headers of exactly those it depends on:
# PUBLIC where its own headers include theirs, PRIVATE where only its sources do. A demo module
# that includes a host header does not compile.
function(qb_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  qb_target_options(${target})
endfunction()
