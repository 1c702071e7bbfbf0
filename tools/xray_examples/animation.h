// Example inputs for quentaribol-xray, made by the project itself: a still picture of colour
// indices and a table a frame (6-bit components, widened to 8 bits as a VGA capture holds them),
// written as a FLC (Autodesk Animator Pro) and as a GIF.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace examples {

using Table6 = std::array<std::uint8_t, 768>;  // 6-bit components, red, green, blue an entry

struct Animation {
  int width = 0, height = 0;
  std::vector<std::uint8_t> picture;  // width * height indices, the same every frame
  std::vector<Table6> tables;         // a frame each
  std::vector<int> delays_cs;         // a frame each, hundredths of a second
  // Where a GIF's frames after the first draw (x, y, width, height); the whole picture when the
  // width is 0.
  std::array<int, 4> gif_part{};
  // From this frame (from 1) on, entry 255's red is written one bit off its widened value: a
  // table no VGA holds, so the file reads in 8 bits from there (0: never).
  int eight_bits_from = 0;
};

// What the tests and the README use: the changes the X-ray must read.
enum class Change {
  kRotateEveryFrame,       // 16-47 turn up 1 every frame
  kRotateEverySecond,      // 16-47 turn up 1 every second frame
  kFadeOneLevel,           // 64-95 step one level a frame toward orange
  kFadeOneLevelToBlack,    // 64-95 step one level a frame toward black
  kFadeFourLevels,         // 64-95 move four levels a frame toward orange
  kFadeFourLevelsToBlack,  // 64-95 move four levels a frame toward black
  kFlash,                  // entry 200 white for one frame in 6, nothing else
  kFlashBesideRotation,    // the same while 16-47 turn up 1 every frame
  kOpposite,               // 16-47 turn up 1 and 48-79 down 1, every frame
  kShowcase,               // a rotation every frame, a fade toward a colour, a one-frame flash
};

// frames frames of the change over a picture of width x height; every delay delay_cs.
Animation Make(Change change, int width, int height, int frames, int delay_cs);

// The file's bytes. FLC: each frame's table in a 256-colour chunk, the picture once (a raw copy
// chunk in the first frame); the speed is the first frame's delay. GIF: every frame the whole
// picture with its own local table and delay, as a colour-cycling GIF must be for a viewer to
// show the new colours.
std::vector<std::uint8_t> EncodeFlc(const Animation& animation);
std::vector<std::uint8_t> EncodeGif(const Animation& animation);

}  // namespace examples
