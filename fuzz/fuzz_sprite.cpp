// libFuzzer target: any input as a sprite file for LoadSprite; qbfuzz::CheckSprite says what it
// must give.
#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qbfuzz::Require(qbfuzz::CheckSprite(data, size));
  return 0;
}
