// Frames and times as a person types them: a time names the frame on screen at that moment,
// every frame's shown time reads back as that frame, and what is neither a frame nor a time is
// refused.
#include "player/frame_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "driver/entry.h"

namespace {

TEST(FrameTime, ATimeIsTheFrameWhosePeriodHoldsIt) {
  // Frame n shows from retrace n - 1 up to, not including, retrace n.
  for (std::uint64_t n = 1; n <= kDemoFrames; ++n) {
    const auto start = static_cast<std::uint64_t>(player::RetraceTimeNs(n - 1));
    const auto next = static_cast<std::uint64_t>(player::RetraceTimeNs(n));
    ASSERT_EQ(player::FrameAtNs(start), n);
    ASSERT_EQ(player::FrameAtNs(next - 1), n);
    // The time the player shows for a frame, typed back, is that frame.
    ASSERT_EQ(player::ParseFrameOrTime(player::TimeText(n)), n) << player::TimeText(n);
    // So is its last millisecond; the one after is the next frame's.
    const std::string last = player::LastTimeText(n);
    ASSERT_EQ(player::ParseFrameOrTime(last), n) << last;
    const std::uint64_t after_ms =
        static_cast<std::uint64_t>(std::stoi(last.substr(0, last.find(':')))) * 60000 +
        static_cast<std::uint64_t>(std::stod(last.substr(last.find(':') + 1)) * 1000 + 0.5) + 1;
    ASSERT_EQ(player::FrameAtNs(after_ms * 1'000'000), n + 1) << last;
  }
  EXPECT_EQ(player::LastTimeText(kDemoFrames), "6:03.566");
}

TEST(FrameTime, FramesAndTimesAsTyped) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> frame;
  };
  const Case cases[] = {
      {"1", 1},
      {"25481", 25481},
      {"99999", 99999},  // past the run: the caller's to refuse or clamp
      {"0:00", 1},
      {"0:00.999", 71},
      {"0:10", 701},
      {"0:10.0", 701},
      {"0:10.5", 736},
      {"0:10.50", 736},
      {"10.5", 736},
      {"5.0", 351},
      {"0:5", std::nullopt},
      {"1:5.5", std::nullopt},
      {"1:00", 4206},
      {"6:03.552", 25481},
      {"0", std::nullopt},
      {"", std::nullopt},
      {":", std::nullopt},
      {"1:", std::nullopt},
      {":30", std::nullopt},
      {"1:60", std::nullopt},
      {"1:2:3", std::nullopt},
      {"1.2.3", std::nullopt},
      {"5.", std::nullopt},
      {".5", std::nullopt},
      {"0:10.1234", std::nullopt},
      {"12a", std::nullopt},
      {"-5", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(player::ParseFrameOrTime(c.text), c.frame) << '"' << c.text << '"';
  // Far past the run, a time still names a frame past the last, not a wrapped one.
  EXPECT_GT(player::ParseFrameOrTime("999:59.999").value_or(0), kDemoFrames);
}

}  // namespace
