// An IFF ILBM picture with colour cycles: FORM ILBM of BMHD (8 planes, no mask, no
// compression), CMAP (256 entries, 8-bit components), a CRNG a cycle and BODY (interleaved
// bitplanes, each row of each plane padded to 16 pixels, the leftmost pixel the top bit).
// CRNG: rate = steps a second x 16384 / 60; flags 1 (active) for colours moving toward higher
// entries, 3 (active, reversed) for lower.
#pragma once

#include <cstdint>
#include <vector>

#include "xray/cycles.h"
#include "xray/indexed_frame.h"

namespace host {

std::vector<std::uint8_t> EncodeIlbm(const xray::IndexedFrame& picture,
                                     const std::vector<xray::Cycle>& cycles);

}  // namespace host
