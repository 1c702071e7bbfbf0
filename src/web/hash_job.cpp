// The hash lines come from the native program's own hash output, written to a file of the
// in-memory file system and read back, so the two cannot differ by a character.
#include "web/hash_job.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "driver/entry.h"
#include "driver/power_on.h"
#include "gfx/vga.h"
#include "host/output/hash_output.h"
#include "runtime/runtime.h"

namespace web {
namespace {

constexpr const char* kHashFile = "/tmp/hashes.txt";

// Virtual time that ends the run once frame `last` has been shown.
class StopAfter : public vga::Clock {
 public:
  explicit StopAfter(std::uint64_t last) : last_(last) {}
  void WaitFor(std::uint64_t retrace) override {
    if (retrace > last_) throw runtime::ProgramEnd{0};
  }

 private:
  std::uint64_t last_;
};

}  // namespace

HashResult HashFrames(std::uint64_t first, std::uint64_t last) {
  HashResult result;
  {
    host::HashOutput output(kHashFile, host::FrameRange{first, last});
    StopAfter clock(last);
    PowerOn();
    vga::Attach(&clock, &output);
    try {
      DemoMain();
    } catch (const runtime::ProgramEnd& end) {
      result.status = end.status;
    }
    vga::Attach(nullptr, nullptr);
    output.Finish();
  }
  std::ifstream in(kHashFile, std::ios::binary);
  result.lines.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(kHashFile);
  return result;
}

}  // namespace web
