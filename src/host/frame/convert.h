// Frames as back ends show or encode them, by the fast paths: the colour table expanded once into
// 256 words of 0xAARRGGBB (SDL's ARGB8888; bytes b, g, r, a in memory on a little-endian
// machine) and one look-up a pixel; the text screen drawn eight pixels at a time. Each gives
// exactly what the plain way gives (vga::RenderText, then Expand6To8 of each component).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gfx/vga.h"

namespace host {

using ColourWords = std::array<std::uint32_t, 256>;

// Word i is 0xFF000000 | r << 16 | g << 8 | b of entry i, each component (c << 2) | (c >> 4).
void BuildColourWords(const std::uint8_t* dac, ColourWords& words);

// out[i] = words[indices[i]] for i < count.
void ConvertIndices(const std::uint8_t* indices, std::size_t count, const ColourWords& words,
                    std::uint32_t* out);

// width x height indices, packed, into rows pitch_bytes apart (a locked texture's layout).
void ConvertRows(const std::uint8_t* indices, int width, int height, const ColourWords& words,
                 void* out, int pitch_bytes);

// The text screen of a frame as 720 x 400 colour indices, as vga::RenderText draws it.
void RenderTextIndices(const vga::FrameView& frame, std::uint8_t* out);

// The width and height of a frame's picture: 320 x 200, or 720 x 400 in text mode.
int FrameWidth(const vga::FrameView& frame);
int FrameHeight(const vga::FrameView& frame);

// The whole frame in 32-bit colour into rows pitch_bytes apart; text frames are drawn straight
// in colour, with no indices in between.
void ConvertFrame(const vga::FrameView& frame, void* out, int pitch_bytes);

}  // namespace host
