// Shift+F12's file, written on its own thread.
#include "host/window/screen_picture.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "host/output/output_file.h"
#include "host/png/rgb_png.h"

namespace host {

// Names a picture and hands its pixels to a worker thread, which encodes them, writes the file and
// reports the outcome on standard error; the caller is never told of a failure.
std::string ScreenPictureName(std::uint64_t number) {
  char name[48];
  std::snprintf(name, sizeof name, "quentaribol-screen-%06" PRIu64 ".png", number);
  return name;
}

void ScreenPictureWriter::Write(std::vector<std::uint8_t> rgb, int width, int height,
                                std::string path) {
  // Assigning over a std::thread that is still joinable ends the process, so the earlier one is
  // joined first.
  Wait();
  thread_ = std::thread([rgb = std::move(rgb), width, height, path = std::move(path)] {
    const std::vector<std::uint8_t> png =
        EncodeRgbPng(width, height, rgb.data(), static_cast<std::size_t>(width) * 3);
    std::string error = png.empty() ? "cannot encode a " + std::to_string(width) + "x" +
                                          std::to_string(height) + " picture as a PNG"
                                    : "";
    if (error.empty() && WriteWholeFile(path, png.data(), png.size(), error)) {
      std::fprintf(stderr, "quentaribol: wrote %s\n", path.c_str());
    } else {
      std::fprintf(stderr, "quentaribol: %s\n", error.c_str());
    }
  });
}

void ScreenPictureWriter::Wait() {
  // False before the first write and after a join, so repeated calls return at once.
  if (thread_.joinable()) thread_.join();
}

}  // namespace host
