// The preview: any of the twelve data files as a PNG.
#pragma once

#include <string>

// Renders the file (its kind told by its name mirran.NNN) to an 8-bit RGB PNG. palette_file,
// when not empty, is a raw palette for the files that have none of their own (sprites, the raw
// screen). Returns an empty string, or what went wrong.
std::string PreviewFile(const std::string& file, const std::string& palette_file,
                        const std::string& png_out, int zoom);
