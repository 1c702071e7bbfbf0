// Frame hashes: XXH3-64 of what a frame shows, one line a frame.
#include "host/output/hash_output.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "host/frame/frame_hash.h"
#include "host/frame/frame_image.h"
#include "host/output/host_error.h"

namespace host {

HashOutput::HashOutput(const std::string& path, FrameRange range) : path_(path), range_(range) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    throw HostError{"cannot write " + path + ": " + std::strerror(errno)};
  }
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

HashOutput::~HashOutput() {
  if (file_ != nullptr) std::fclose(file_);
}

void HashOutput::Show(const vga::Frame& frame) {
  ShowView(vga::ViewOf(frame));
}

void HashOutput::ShowView(const vga::FrameView& frame) {
  if (!range_.contains(frame.number)) return;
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
  const auto size = static_cast<std::size_t>(end - line);
  if (std::fwrite(line, 1, size, file_) != size) {
    throw HostError{"cannot write " + path_ + ": " + std::strerror(errno)};
  }
}

void HashOutput::Finish() {
  if (file_ == nullptr) return;
  const bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  const int saved = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok || !closed) throw HostError{"cannot write " + path_ + ": " + std::strerror(saved)};
}

}  // namespace host
