// Palette files of paint programs: GIMP's .gpl and the JASC .pal of Paint Shop Pro, GrafX2 and
// Pro Motion, written with the 256 entries numbered and read back in their order.
#pragma once

#include <string>
#include <vector>

#include "remix/png_indexed.h"

namespace remix {

std::string FormatGpl(const std::vector<Rgb>& palette, const std::string& name);
std::string FormatJasc(const std::vector<Rgb>& palette);

// Parse a palette file's text into entries; empty on success, else what is wrong. A raw palette
// needs exactly 256 entries, which the caller checks.
std::string ParseGpl(const std::string& text, std::vector<Rgb>& palette);
std::string ParseJasc(const std::string& text, std::vector<Rgb>& palette);

}  // namespace remix
