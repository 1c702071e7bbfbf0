// 6-bit colour components and the 8-bit values paint programs show: a component c of 0 to 63 is
// shown as (c << 2) | (c >> 4), as the frames are. An 8-bit value that is not such an image has
// no exact 6-bit colour; it is reported, or rounded to the nearest when asked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dataset/data_set.h"
#include "remix/png_indexed.h"

namespace remix {

using dataset::Palette6;

std::uint8_t To8(std::uint8_t c);
// The 8-bit view of a 6-bit palette; components above 63 show as the colour table keeps them.
std::vector<Rgb> To8(const Palette6& palette);

// A palette of 8-bit entries in 6 bits (entries it lacks are black). Entries that have no exact
// 6-bit colour are counted with the largest distance of one component to its nearest; with
// round they become that nearest, without it the conversion fails.
struct SixBit {
  Palette6 palette{};
  int inexact_entries = 0;
  int max_delta = 0;
};
SixBit ToSixBit(const std::vector<Rgb>& palette);
// The one-line complaint for a palette with inexact entries.
std::string InexactMessage(const SixBit& six);

}  // namespace remix
