// Frame hashes: XXH3-64 of what a frame shows, one line a frame.
#include "host/output/hash_output.h"

#include <charconv>
#include <cstring>

#include "host/error/host_error.h"
#include "host/frame/frame_hash.h"
#include "host/frame/frame_image.h"

namespace host {

HashOutput::HashOutput(const std::string& path, FrameRange range) : range_(range) {
  std::string error;
  if (!file_.Open(path, true, error)) throw HostError{error};
}

void HashOutput::Show(const vga::Frame& frame) {
  ShowView(vga::ViewOf(frame));
}

void HashOutput::fail(const HostError& error) {
  failed_ = true;
  file_.Abandon();
  throw error;
}

void HashOutput::ShowView(const vga::FrameView& frame) {
  if (!range_.contains(frame.number) || failed_) return;
  // "N MODE HASH": what "%" PRIu64 " %s %016" PRIx64 "\n" would print, without the parsing of a
  // format on every frame.
  char line[48];
  char* end = std::to_chars(line, line + 20, frame.number).ptr;
  *end++ = ' ';
  std::memcpy(end, ModeName(frame.mode), 3);
  end += 3;
  *end++ = ' ';
  const std::uint64_t hash = FrameHash(frame);
  for (int i = 15; i >= 0; --i)
    *end++ = "0123456789abcdef"[(hash >> (4 * i)) & 15];
  *end++ = '\n';
  std::string error;
  if (!file_.Write(line, static_cast<std::size_t>(end - line), error)) fail({error});
  ++lines_;
}

void HashOutput::Finish() {
  if (failed_ || !file_.is_open()) return;
  if (lines_ == 0) fail(NothingWritten(file_.path(), range_.first));
  std::string error;
  if (!file_.Commit(error)) fail({error});
}

}  // namespace host
