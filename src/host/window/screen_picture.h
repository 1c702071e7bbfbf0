// Shift+F12's file: what the screen shows, overlay and all, as an RGB PNG. Compressing a screen
// takes a good part of a second, so it is done on a thread of its own while the window goes on
// drawing.
#pragma once

#include <cstdint>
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
  // standard error what was written or why not; a picture still being written is finished first.
  void Write(std::vector<std::uint8_t> rgb, int width, int height, std::string path);
  // Until the last picture is written.
  void Wait();

 private:
  std::thread thread_;
};

}  // namespace host
