// Shift+F12's file, written on its own thread.
#include "host/window/screen_picture.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "host/output/output_file.h"
#include "host/png/rgb_png.h"
#include "host/window/save_place.h"

namespace host {

// Names screen pictures, then encodes and saves them on a background thread, one at a time. Write
// takes over the pixels and paths and returns without waiting for the new file; the thread
// encodes, saves through SaveFile and leaves its note under the mutex for TakeNote.
std::string ScreenPictureName(std::uint64_t number) {
  char name[48];
  std::snprintf(name, sizeof name, "quentaribol-screen-%06" PRIu64 ".png", number);
  return name;
}

void ScreenPictureWriter::Write(std::vector<std::uint8_t> rgb, int width, int height,
                                std::filesystem::path path, std::filesystem::path home) {
  // Assigning over a thread that is still joinable would terminate the program, so the earlier one
  // is joined first.
  Wait();
  thread_ = std::thread(
      [this, rgb = std::move(rgb), width, height, path = std::move(path), home = std::move(home)] {
        const std::vector<std::uint8_t> png =
            EncodeRgbPng(width, height, rgb.data(), static_cast<std::size_t>(width) * 3);
        std::string note = SaveFile(path, home, [&](const std::string& name, std::string& error) {
          if (png.empty()) {
            error = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) +
                    " picture as a PNG";
            return false;
          }
          return WriteWholeFile(name, png.data(), png.size(), error);
        });
        // Locked only to hand over the note, so TakeNote does not wait for the encoding or the
        // disk.
        const std::lock_guard lock(mutex_);
        note_ = std::move(note);
      });
}

std::optional<std::string> ScreenPictureWriter::TakeNote() {
  const std::lock_guard lock(mutex_);
  return std::exchange(note_, std::nullopt);
}

void ScreenPictureWriter::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace host
