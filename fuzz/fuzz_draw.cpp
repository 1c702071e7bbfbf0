// libFuzzer target: any input as a sprite file and a text, drawn at any position on a page of
// exactly 64000 bytes; qbfuzz::CheckDraw says what the page must show.
#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qbfuzz::Require(qbfuzz::CheckDraw(data, size));
  return 0;
}
