// The run-length picture loader: a 320 x 200 picture in 256 colours, laid out as a PCX file
// (128-byte header, run-length pixels, one byte, a 768-byte palette), decoded onto a page
// through a 1024-byte reader.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/pages.h"
#include "gfx/palette.h"

// The palette of the picture loaded last, each component shifted right by 2.
extern Palette PicturePalette;

// The palette of no picture: all zero.
void ResetPicture();

void LoadPicture(std::string_view name, std::uint8_t show, PageHandle page);
