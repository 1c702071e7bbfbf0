// hashes(first, last) of the page: the demo run from power-on on the virtual clock, its frames
// first to last written as `quentaribol --headless --hashes` writes them.
#pragma once

#include <cstdint>
#include <string>

namespace web {

struct HashResult {
  int status = 0;     // 0, or the run-time error that ended the run
  std::string lines;  // "N MODE HASH\n" for each frame of the range that the run showed
  // Why there are no lines: the run time's report when the run failed, else that no frame of
  // the range came, or the lines could not be written.
  std::string failure;
};

// Never throws. Leaves the demo's state as the run left it: the caller powers on again to play.
HashResult HashFrames(std::uint64_t first, std::uint64_t last);

}  // namespace web
