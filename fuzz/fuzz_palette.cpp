// libFuzzer target: any input as a raw palette for LoadPalette; qbfuzz::CheckPalette says what it
// must give.
#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qbfuzz::Require(qbfuzz::CheckPalette(data, size));
  return 0;
}
