// An IFF ILBM picture with colour cycles: FORM ILBM of BMHD (8 planes, no mask, no
// compression), CMAP (256 entries, 8-bit components), a CRNG a cycle and BODY (interleaved
// bitplanes, each row of each plane padded to 16 pixels, the leftmost pixel the top bit).
// CRNG: rate = steps a second x 16384 / 60, a signed word; flags 1 (active) for colours moving
// toward higher entries (the high one round to the low), 3 (active and reversed) for lower.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xray/cycles.h"
#include "xray/indexed_frame.h"

namespace host {

// Whether a CRNG's rate can hold the cycle's steps a second (at most 32767 x 60 / 16384, just
// under 120), and that limit as text.
bool CrngHolds(const xray::Cycle& cycle);
std::string CrngLimitText();

std::vector<std::uint8_t> EncodeIlbm(const xray::IndexedFrame& picture,
                                     const std::vector<xray::Cycle>& cycles);

}  // namespace host
