// Frame times as the player counts, shows and reads them.
#include "player/frame_time.h"

#include <charconv>
#include <cstdio>

namespace player {
namespace {

constexpr std::uint64_t kPeriodScaled = 1'000'000'000ULL * vga::kRefreshPer;
// Ten hours: far past the run, and (t + 1) * kRefreshHz stays within 64 bits.
constexpr std::uint64_t kLongestNs = 36'000'000'000'000ULL;

// Digits only, at most max_digits of them; nullopt for none or any other character.
std::optional<std::uint64_t> digits(std::string_view text, std::size_t max_digits) {
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::uint64_t FramesInSeconds(std::uint64_t seconds) {
  return (2 * seconds * vga::kRefreshHz + vga::kRefreshPer) / (2 * vga::kRefreshPer);
}

std::uint64_t FrameAtNs(std::uint64_t t_ns) {
  if (t_ns > kLongestNs) t_ns = kLongestNs;
  // The last retrace k with RetraceTimeNs(k) <= t, where RetraceTimeNs(k) is
  // floor(k * kPeriodScaled / kRefreshHz): k * kPeriodScaled < (t + 1) * kRefreshHz.
  return 1 + ((t_ns + 1) * vga::kRefreshHz - 1) / kPeriodScaled;
}

namespace {

std::string ms_text(std::int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return text;
}

// The first whole millisecond at or after t_ns.
std::int64_t ms_from(std::int64_t t_ns) {
  return (t_ns + 999'999) / 1'000'000;
}

}  // namespace

std::string TimeText(std::uint64_t frame) {
  return ms_text(ms_from(RetraceTimeNs(frame > 0 ? frame - 1 : 0)));
}

std::string LastTimeText(std::uint64_t frame) {
  // Frame n shows up to, not at, retrace n.
  return ms_text(ms_from(RetraceTimeNs(frame)) - 1);
}

std::optional<std::uint64_t> ParseFrameOrTime(std::string_view text) {
  const std::size_t colon = text.find(':'), point = text.find('.');
  if (colon == std::string_view::npos && point == std::string_view::npos) {
    const std::optional<std::uint64_t> frame = digits(text, 9);
    if (!frame || *frame == 0) return std::nullopt;
    return frame;
  }
  std::uint64_t minutes = 0;
  std::string_view rest = text;
  if (colon != std::string_view::npos) {
    const std::optional<std::uint64_t> m = digits(text.substr(0, colon), 3);
    if (!m) return std::nullopt;
    minutes = *m;
    rest = text.substr(colon + 1);
  }
  const std::size_t dot = rest.find('.');
  // After minutes, the seconds are two digits: 1:5 is neither 1:05 nor 1:50.
  const std::string_view whole = rest.substr(0, dot);
  const bool after_minutes = colon != std::string_view::npos;
  const std::optional<std::uint64_t> seconds = digits(whole, after_minutes ? 2 : 5);
  if (!seconds || (after_minutes && (whole.size() != 2 || *seconds >= 60))) return std::nullopt;
  std::uint64_t ms = 0;
  if (dot != std::string_view::npos) {
    const std::string_view fraction = rest.substr(dot + 1);
    const std::optional<std::uint64_t> f = digits(fraction, 3);
    if (!f) return std::nullopt;
    ms = *f;
    for (std::size_t i = fraction.size(); i < 3; ++i)
      ms *= 10;
  }
  const std::uint64_t total_ms = (minutes * 60 + *seconds) * 1000 + ms;
  return FrameAtNs(total_ms * 1'000'000);
}

}  // namespace player
