// libFuzzer target: any input as a source that import converts into a data file;
// qbfuzz::CheckImport says what it must give.
#include "import_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qbfuzz::Require(qbfuzz::CheckImport(data, size));
  return 0;
}
