# Every library the build uses, found once, from Debian's packages.
if(EMSCRIPTEN)
  # The browser build uses xxHash alone, as a header only; Emscripten does not look in the
  # system's include folder, so the header gets a folder of its own.
  find_file(QB_XXHASH_H xxhash.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  configure_file(${QB_XXHASH_H} ${CMAKE_BINARY_DIR}/xxhash/xxhash.h COPYONLY)
  add_library(PkgConfig::XXHASH INTERFACE IMPORTED)
  target_include_directories(PkgConfig::XXHASH INTERFACE ${CMAKE_BINARY_DIR}/xxhash)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# giflib (libgif-dev, which has no pkg-config file): the X-ray program's GIF reader.
find_package(GIF REQUIRED)
# Xlib (libx11-dev, which libsdl2-dev brings): full screen where no window manager honours it.
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(QB_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QB_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
