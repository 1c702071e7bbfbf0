// Writers (and readers, for the preview) of the demo's five data formats.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "assets.h"

// 256 entries of red, green, blue in 6 bits (0..63).
using Palette6 = std::array<std::uint8_t, 768>;

// A run-length picture: a 256-colour PCX of 320 x 200 (valid header, so image programs open
// it), its pixels run-length coded row by row, the byte 12 and the palette in 8 bits.
Bytes EncodePicture(const std::vector<std::uint8_t>& pixels, const Palette6& palette);
// A raw palette: the 768 bytes as they are.
Bytes EncodePalette(const Palette6& palette);
// A sprite: width, height (16 bits, low byte first) and the pixels row by row.
Bytes EncodeSprite(int width, int height, const std::vector<std::uint8_t>& pixels);
// A font: two unused 16-bit words and the 13600 glyph bytes.
Bytes EncodeFont(const std::vector<std::uint8_t>& glyphs);

// The whole of a regular file (a link to one is followed); ok false for anything else (a FIFO,
// a device, a directory, a loop of links), which is never waited on.
Bytes ReadRegularFile(const std::string& path, bool& ok);

// Readers for the preview; false when the bytes are not of the format.
bool DecodePicture(const Bytes& file, std::vector<std::uint8_t>& pixels, Palette6& palette);
bool DecodeSprite(const Bytes& file, int& width, int& height, std::vector<std::uint8_t>& pixels);
