// Data files made up to reach the loaders' edges, shared by the bad-input tests and the fuzz
// targets' seeds.
#pragma once

#include <initializer_list>

#include "assets.h"

namespace qbtest {

// The pieces one after the other.
Bytes Concat(std::initializer_list<Bytes> parts);

// A picture whose run is split across the reader's 1024-byte blocks (which start after the
// 128-byte header): 1023 single pixels of colour 1 and 2 in turn (one byte each) fill the first
// block but its last byte, where the run byte of the runs of colour 7 that follow lands, its
// colour in the next block.
Bytes SplitRunPicture();

}  // namespace qbtest
