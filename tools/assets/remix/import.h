// Import: art from a paint program back into the demo's formats, byte for byte what the
// generator would write for the same pixels and colours. Whatever cannot be represented is
// refused with one line saying what and how to fix it; nothing is written then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace remix {

using Bytes = std::vector<std::uint8_t>;

// The bytes of data file `index` made from one source file: an indexed PNG (picture, raw screen,
// sprite, glyph sheet or palette swatch), a .gpl or a JASC .pal. With round, palette entries that
// have no exact 6-bit colour are rounded to the nearest; without it they are refused. Empty on
// success, else the line that says what is wrong (starting with the source's path).
// A PNG of a file shown in another file's colours (picture two, the logo, the raw screen) or in
// fixed ones (the flash sprites) must be in those colours, since its own are not kept: shown
// gives each raw palette of the set that is known (768 bytes, or empty when not known).
using KnownPalettes = std::vector<Bytes>;
std::string ConvertFile(const std::filesystem::path& source, int index, bool round,
                        const KnownPalettes& shown, Bytes& data);
// The same from the source's bytes and its extension (".png", ".gpl" or ".pal"), for callers
// without files; the line returned does not name the source.
std::string ConvertBytes(const Bytes& source, const std::string& extension, int index, bool round,
                         const KnownPalettes& shown, Bytes& data);

// The whole folder as export wrote it into the twelve files of dir; one line a problem.
std::vector<std::string> ImportSet(const std::filesystem::path& from,
                                   const std::filesystem::path& dir, bool round);
// One source into one data file, whose name mirran.NNN says which it is.
std::string ImportOne(const std::filesystem::path& source, const std::filesystem::path& data_file,
                      bool round);

}  // namespace remix
