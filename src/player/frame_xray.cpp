// The frame before the one shown, kept by the gate, and the X-ray panel's words.
#include "player/frame_xray.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace player {
namespace {

constexpr std::size_t kMostOps = 6;
constexpr std::size_t kLineChars = 46;

void wrap(const std::string& text, std::vector<std::string>& lines) {
  WrapWords(text, kLineChars, lines);
}

}  // namespace

void FrameXray::Saw(const vga::FrameView& frame, bool shown, std::uint64_t next_shown) {
  if (shown) {
    // The frame before becomes the last one seen, moved rather than copied; the frame shown is
    // then the last one seen too.
    const std::lock_guard lock(mutex_);
    have_before_ = have_last_;
    if (have_last_) std::swap(before_, last_in_after_ ? after_ : spare_);
    vga::CopyFrame(frame, slots_[after_]);
    have_after_ = true;
    ++generation_;
    have_last_ = last_in_after_ = true;
    return;
  }
  // Only the frame before one the player will show is needed: a seek's replay copies one.
  have_last_ = frame.number + 1 >= next_shown;
  if (have_last_) {
    vga::CopyFrame(frame, slots_[spare_]);
    last_in_after_ = false;
  }
}

void FrameXray::Restarted() {
  have_last_ = false;
}

bool FrameXray::Take(XrayFrame& out, bool describe) {
  const std::lock_guard lock(mutex_);
  if (!have_after_) return false;
  if (out.generation == generation_) {
    if (!describe || out.have_ops || !have_before_) return false;
    out.ops = xray::DescribeChange(slots_[before_].dac, slots_[after_].dac);
    out.have_ops = true;
    return true;
  }
  out.generation = generation_;
  out.have_ops = describe && have_before_;
  const vga::Frame &before = slots_[before_], &after = slots_[after_];
  out.ops = out.have_ops ? xray::DescribeChange(before.dac, after.dac) : xray::Ops{};
  out.frame = after.number;
  out.have_before = have_before_;
  if (have_before_) {
    out.pixels = xray::ComparePixels(vga::ViewOf(before), vga::ViewOf(after));
    ChangedPixels(before, after, out.changed, out.width, out.height);
  } else {
    out.pixels = {};
    out.changed.clear();
    out.width = out.height = 0;
  }
  return true;
}

void ChangedPixels(const vga::Frame& before, const vga::Frame& after,
                   std::vector<std::uint8_t>& out, int& width, int& height) {
  const bool graphics = after.mode == vga::kModeGraphics;
  width = graphics ? vga::kScreenWidth : vga::kTextWidth;
  height = graphics ? vga::kScreenHeight : vga::kTextHeight;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  out.assign(n, 1);
  if (before.mode != after.mode) return;
  if (graphics) {
    // Most rows are as they were: compared whole first.
    for (std::size_t row = 0; row < n; row += static_cast<std::size_t>(width)) {
      const std::uint8_t *a = before.pixels.data() + row, *b = after.pixels.data() + row;
      if (std::memcmp(a, b, static_cast<std::size_t>(width)) == 0) {
        std::memset(out.data() + row, 0, static_cast<std::size_t>(width));
        continue;
      }
      for (std::size_t i = 0; i < static_cast<std::size_t>(width); ++i)
        out[row + i] = a[i] != b[i] ? 1 : 0;
    }
    return;
  }
  std::vector<std::uint8_t> a(n), b(n);
  vga::RenderText(before, a.data());
  vga::RenderText(after, b.data());
  for (std::size_t i = 0; i < n; ++i)
    out[i] = a[i] != b[i] ? 1 : 0;
}

void WrapWords(const std::string& text, std::size_t chars, std::vector<std::string>& lines) {
  std::size_t start = 0;
  std::string indent;
  while (start < text.size()) {
    const std::size_t room = chars > indent.size() + 1 ? chars - indent.size() : 1;
    std::size_t end = text.size();
    if (end - start > room) {
      end = text.rfind(' ', start + room);
      if (end == std::string::npos || end <= start) end = start + room;
    }
    lines.push_back(indent + text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ')
      ++start;
    indent = "    ";
  }
}

std::vector<std::string> Rewrapped(const std::vector<std::string>& lines, std::size_t chars) {
  std::vector<std::string> joined;
  for (const std::string& line : lines) {
    if (!joined.empty() && line.starts_with("    ")) {
      joined.back() += line.substr(3);
    } else {
      joined.push_back(line);
    }
  }
  std::vector<std::string> out;
  for (const std::string& line : joined)
    WrapWords(line, chars, out);
  return out;
}

std::string GlyphText(std::string text) {
  static constexpr std::string_view kDash = "\xE2\x80\x93";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const bool dash = std::string_view(text).substr(i, kDash.size()) == kDash;
    out += dash ? '-' : text[i];
    i += dash ? kDash.size() : 1;
  }
  return out;
}

std::vector<std::string> XrayPanelLines(std::uint64_t frame, const xray::Ops* ops,
                                        const XrayFrame* pixels,
                                        std::span<const xray::GroupedLine* const> grouped,
                                        std::uint64_t ops_frame) {
  std::vector<std::string> lines;
  char text[96];
  std::snprintf(text, sizeof text, "X-ray of frame %" PRIu64, frame);
  lines.emplace_back(text);
  if (ops == nullptr) {
    lines.emplace_back("table: describing the run ...");
  } else if (ops->empty()) {
    lines.emplace_back("table: unchanged");
  } else {
    std::string as_at;
    if (ops_frame != 0 && ops_frame != frame) {
      std::snprintf(text, sizeof text, "as at frame %" PRIu64 ": ", ops_frame);
      as_at = text;
    }
    for (std::size_t i = 0; i < ops->size() && i < kMostOps; ++i)
      wrap("table: " + (i == 0 ? as_at : std::string()) + GlyphText(xray::Words((*ops)[i])), lines);
    if (ops->size() > kMostOps) {
      std::snprintf(text, sizeof text, "table: and %zu more", ops->size() - kMostOps);
      lines.emplace_back(text);
    }
  }
  if (pixels != nullptr && pixels->frame == frame && pixels->have_before) {
    std::snprintf(text, sizeof text, "pixels: %" PRIu32 " changed, %" PRIu32 " in the strip",
                  pixels->pixels.pixels, pixels->pixels.strip_pixels);
    lines.emplace_back(text);
  }
  for (const xray::GroupedLine* line : grouped)
    wrap("now: " + GlyphText(line->text), lines);
  return lines;
}

}  // namespace player
