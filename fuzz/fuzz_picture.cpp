// libFuzzer target: any input as a run-length picture for LoadPicture, which decodes it through
// its 1024-byte reader; qbfuzz::CheckPicture compares that with a whole-file decode.
#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qbfuzz::Require(qbfuzz::CheckPicture(data, size));
  return 0;
}
