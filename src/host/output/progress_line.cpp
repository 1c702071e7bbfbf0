// The progress line.
#include "host/output/progress_line.h"
#include "driver/entry.h"
#include "host/output/frame_range.h"
#include "player/frame_time.h"

#include <algorithm>
#include <utility>

namespace host {
namespace {
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
}

// Both ends count, so 5 to 8 gives 4. A range starting past kDemoFrames gives 0 instead of
// wrapping the unsigned subtraction.
std::uint64_t FramesIn(FrameRange range) {
  const std::uint64_t last = std::min(range.last, kDemoFrames);
  return range.first > last ? 0 : last - range.first + 1;
}

std::string ProgressText(std::uint64_t frame, std::uint64_t done, std::uint64_t total,
                         double wall_s) {
  char text[160];
  const double percent =
      total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
  const auto d = static_cast<unsigned long long>(done);
  const auto t = static_cast<unsigned long long>(total);
  int n = frame == done
              ? std::snprintf(text, sizeof text, "frame %llu of %llu (%.1f%%)", d, t, percent)
              : std::snprintf(text, sizeof text, "frame %llu (%llu of %llu, %.1f%%)",
                              static_cast<unsigned long long>(frame), d, t, percent);
  // Both are divisors below, so the first frame's zero wall time must not get through.
  if (wall_s > 0 && done > 0) {
    const double emulated_s = static_cast<double>(player::RetraceTimeNs(done)) / 1e9;
    // Assumes the average pace so far holds: 1000 of 4000 frames done in 10 s leaves 3000 * 10 /
    // 1000 = 30 s. Should done pass total, the unsigned difference would wrap, hence the 0.
    const double left_s =
        static_cast<double>(total > done ? total - done : 0) * wall_s / static_cast<double>(done);
    const long long left = static_cast<long long>(left_s + 0.5);
    std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                  ", %.1fx real time, %lld:%02lld left", emulated_s / wall_s, left / 60, left % 60);
  }
  return text;
}

ProgressLine::ProgressLine(FrameRange range, std::FILE* out, WallClock now)
    : range_(range), out_(out), now_(std::move(now)), total_(FramesIn(range)) {}

void ProgressLine::ShowView(const vga::FrameView& frame) {
  if (!range_.contains(frame.number)) return;
  const auto now = now_();
  frame_ = frame.number;
  // The first frame starts the clock and counts as a draw, so work shorter than kRedrawEvery draws
  // nothing until Finish, which then stays silent too.
  if (done_++ == 0) {
    start_ = now;
    last_draw_ = now;
  }
  if (now - last_draw_ >= kRedrawEvery) draw(now);
}

void ProgressLine::Finish() {
  // drawn_ is cleared below, so a second Finish adds no newline.
  if (!drawn_) return;
  draw(now_());
  std::fputc('\n', out_);
  std::fflush(out_);
  drawn_ = false;
}

void ProgressLine::draw(std::chrono::steady_clock::time_point now) {
  const std::chrono::duration<double> wall = now - start_;
  std::string text = ProgressText(frame_, done_, total_, wall.count());
  // Measured before padding: after 50 characters, a text of 45 gets 5 spaces and 45 is remembered.
  const std::size_t length = text.size();
  // Spaces over the end of a longer line drawn before.
  if (length < drawn_length_) text.append(drawn_length_ - length, ' ');
  std::fprintf(out_, "\r%s", text.c_str());
  // Without a newline, a buffered stream could hold the text back.
  std::fflush(out_);
  drawn_length_ = length;
  drawn_ = true;
  last_draw_ = now;
}

}  // namespace host
