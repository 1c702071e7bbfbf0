// The hash lines come from the native program's own hash output, written to a file of the
// in-memory file system and read back, so the two cannot differ by a character.
#include "web/hash_job.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>

#include "driver/run_once.h"
#include "gfx/vga.h"
#include "host/error/host_error.h"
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

// Runs the demo into the hash file; how the run ended, or throws HostError when the file could
// not be written or no frame of the range came.
runtime::ProgramEnd write_hashes(std::uint64_t first, std::uint64_t last) {
  host::HashOutput output(kHashFile, host::FrameRange{first, last});
  StopAfter clock(last);
  runtime::ProgramEnd end = RunDemoOnce(clock, output);
  // A run that failed before the range has its own report; no word of the empty file then.
  try {
    output.Finish();
  } catch (const host::HostError& error) {
    if (end.status == 0) throw;
  }
  return end;
}

}  // namespace

HashResult HashFrames(std::uint64_t first, std::uint64_t last) {
  HashResult result;
  if (first > last) {
    result.failure = "no frames from " + std::to_string(first) + " to " + std::to_string(last) +
                     ": the first comes after the last";
    return result;
  }
  try {
    const runtime::ProgramEnd end = write_hashes(first, last);
    result.status = end.status;
    result.failure = end.report;
  } catch (const host::HostError& error) {
    result.failure = error.nothing_written
                         ? "no frames: the run ended before frame " + std::to_string(first)
                         : error.message;
  } catch (const std::exception& error) {
    result.failure = error.what();
  }
  std::ifstream in(kHashFile, std::ios::binary);
  if (in) {
    result.lines.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::remove(kHashFile);
  return result;
}

}  // namespace web
