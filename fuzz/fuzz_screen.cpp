// libFuzzer target: any input as the crossfade's raw screen, read by CrossfadeSetup;
// qbfuzz::CheckScreen says what it must give.
#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qbfuzz::Require(qbfuzz::CheckScreen(data, size));
  return 0;
}
