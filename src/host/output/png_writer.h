// Indexed PNG files: the frames' own format, written whole.
#pragma once

#include <string>

#include "host/frame/frame_image.h"

namespace host {

// Writes an indexed 8-bit PNG (PLTE from image.rgb; a pHYs of 5:6 for 320 x 200 so that viewers
// show it 4:3). The file is written under a temporary name and renamed, so that no half-written
// PNG is ever left. Returns false with a message on failure. Safe to call from several threads.
bool WriteIndexedPng(const std::string& path, const IndexedImage& image, std::string& error);

}  // namespace host
