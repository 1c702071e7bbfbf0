// The asset generator's twelve makers: each returns the bytes of one data file. Each lives in a
// source file of its own and designs its file for the effect that shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

Bytes MakePictureOne();         // mirran.000: run-length picture, two counter-turning bands
Bytes MakePictureTwo();         // mirran.001: run-length picture, turns as a whole
Bytes MakePictureTwoPalette();  // mirran.002: raw palette of picture two
Bytes MakeCrossScreen();        // mirran.003: raw screen of the crossfade
Bytes MakeFont();               // mirran.004: the demo's 10 x 10 font
Bytes MakeLogoSprite();         // mirran.005: the logo
Bytes MakeLogoPalette();        // mirran.006: raw palette of the logo (and lines, diamond)
Bytes MakeCrossPaletteA();      // mirran.007: first look of the crossfade
Bytes MakeCrossPaletteB();      // mirran.008: second look of the crossfade
Bytes MakeFlashSpriteOne();     // mirran.009: the picture that flashes on the noise
Bytes MakeFlashSpriteTwo();     // mirran.010: the picture that comes to stay
Bytes MakeCreditsPicture();     // mirran.011: run-length picture behind the credits

struct AssetFile {
  std::string name;
  Bytes (*make)();
};
// The twelve files in name order.
const std::vector<AssetFile>& AssetFiles();
