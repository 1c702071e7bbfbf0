// libFuzzer target: any input as the font for LoadFont; qbfuzz::CheckFont says what it must give.
#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qbfuzz::Require(qbfuzz::CheckFont(data, size));
  return 0;
}
