// Shift+F12's file: what the screen shows, overlay and all, as an RGB PNG. Compressing a screen
// takes a good part of a second, so it is done on a thread of its own while the window goes on
// drawing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace host {

// quentaribol-screen-NNNNNN.png, NNNNNN the frame's number.
std::string ScreenPictureName(std::uint64_t number);

class ScreenPictureWriter {
 public:
  ScreenPictureWriter() = default;
  ScreenPictureWriter(const ScreenPictureWriter&) = delete;
  ScreenPictureWriter& operator=(const ScreenPictureWriter&) = delete;
  ~ScreenPictureWriter() { Wait(); }

  // Writes width x height pixels (3 bytes each, rows top to bottom) as path, then says on
  // standard error what was written or why not, and keeps the information line's word on it; a
  // picture still being written is finished first.
  void Write(std::vector<std::uint8_t> rgb, int width, int height, std::filesystem::path path,
             std::filesystem::path home);
  // Until the last picture is written.
  void Wait();
  // The word on the last picture once it is written, once.
  std::optional<std::string> TakeNote();

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::optional<std::string> note_;
};

}  // namespace host
