// The transport alone, with no demo under it: the clock's deadlines at each speed, setting the
// speed (clamped to the list, refused while outputs take every frame, the clock anchored where
// the speed changed), and the times and speeds as the player writes them.
#include <gtest/gtest.h>

#include <cstdint>

#include "driver/entry.h"
#include "player/frame_time.h"
#include "player/player.h"
#include "runtime/runtime.h"

namespace {

// A pacer that never moves: the clock's deadlines as they fall.
class DeadlinePacer : public player::Pacer {
 public:
  std::int64_t NowNs() override { return now_ns; }
  void WaitUntil(std::int64_t deadline_ns) override {
    if (deadline_ns == kForever) throw runtime::ProgramEnd{0};
    now_ns = deadline_ns;
  }
  std::int64_t now_ns = 5'000'000'000;
};

TEST(PlayerClock, DeadlinesFollowTheSpeedWithoutDrift) {
  struct Case {
    int speed;
    std::int64_t num, den;
  };
  for (const Case c : {Case{0, 4, 1}, Case{2, 1, 1}, Case{4, 1, 4}}) {
    SCOPED_TRACE(player::SpeedText(c.speed));
    DeadlinePacer pacer;
    player::Player transport(pacer, player::StartPoint{1, false, c.speed});
    const std::int64_t t0 = pacer.now_ns;
    // Frame n is due n periods (scaled) after the start, exactly, to the last.
    for (std::uint64_t n : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{70}, kDemoFrames}) {
      transport.WaitFor(n);
      ASSERT_EQ(pacer.now_ns - t0, player::RetraceTimeNs(n) * c.num / c.den) << n;
      transport.Deliver(n);
    }
  }
}

TEST(PlayerSpeed, SetSpeedClampsToTheList) {
  struct Case {
    int from, asked, want;
  };
  const Case cases[] = {
      {player::kNormalSpeed, 3, 3},
      {player::kNormalSpeed, -3, 0},
      {player::kNormalSpeed, 99, player::kFastestSpeed},
      {0, -1, 0},
      {player::kFastestSpeed, player::kFastestSpeed + 1, player::kFastestSpeed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " asked " << c.asked);
    DeadlinePacer pacer;
    player::Player transport(pacer, player::StartPoint{1, false, c.from});
    transport.SetSpeed(c.asked);
    EXPECT_EQ(transport.speed_index(), c.want);
    EXPECT_TRUE(transport.note().empty());
  }
}

TEST(PlayerSpeed, ANewSpeedCountsFromTheFrameOnScreen) {
  DeadlinePacer pacer;
  player::Player transport(pacer, {});
  for (std::uint64_t n = 1; n <= 70; ++n) {
    transport.WaitFor(n);
    transport.Deliver(n);
  }
  const std::int64_t at_70 = pacer.now_ns;
  transport.SetSpeed(player::kFastestSpeed);
  transport.WaitFor(71);
  EXPECT_EQ(pacer.now_ns - at_70, player::RetraceTimeNs(1) / 4);
}

TEST(PlayerSpeed, OutputsKeepNormalSpeed) {
  DeadlinePacer pacer;
  player::StartPoint start;
  start.outputs_attached = true;
  player::Player transport(pacer, start);
  transport.SetSpeed(player::kFastestSpeed);
  EXPECT_EQ(transport.speed_index(), player::kNormalSpeed);
  EXPECT_EQ(transport.note(), "outputs take every frame: the speed stays 1x");
  // Asking for the speed it has is no refusal.
  DeadlinePacer quiet;
  player::Player same(quiet, start);
  same.SetSpeed(player::kNormalSpeed);
  EXPECT_TRUE(same.note().empty());
}

TEST(PlayerLoop, LMarksTheStartThenTheEndThenClearsAndShiftLTheWholeRun) {
  using player::Action;
  using player::LoopSpan;
  DeadlinePacer pacer;
  player::Player transport(pacer, player::StartPoint{5000, true});
  transport.Apply(Action::MarkLoop);
  EXPECT_EQ(transport.loop(), (LoopSpan{5000, 0, false}));
  // An end before the start: the loop runs from the earlier frame.
  transport.SeekTo(3000);
  transport.Apply(Action::MarkLoop);
  EXPECT_EQ(transport.loop(), (LoopSpan{3000, 5000, false}));
  // One loop at a time: the whole run in place of 3000-5000, then a new start in its place.
  transport.Apply(Action::LoopWhole);
  EXPECT_EQ(transport.loop(), (LoopSpan{0, 0, true}));
  transport.Apply(Action::MarkLoop);
  EXPECT_EQ(transport.loop(), (LoopSpan{3000, 0, false}));
  transport.Apply(Action::LoopWhole);
  transport.Apply(Action::LoopWhole);
  EXPECT_EQ(transport.loop(), LoopSpan{});
  EXPECT_TRUE(transport.note().empty());

  // A loop given at the start keeps within a range's end.
  player::StartPoint ranged;
  ranged.last_frame = 150;
  ranged.loop_first = 100;
  ranged.loop_last = 400;
  EXPECT_EQ(player::Player(pacer, ranged).loop(), (LoopSpan{100, 150, false}));

  // Outputs take every frame once: no loop, from the start or by a key.
  player::StartPoint outputs = ranged;
  outputs.outputs_attached = true;
  outputs.loop_whole = true;
  player::Player refusing(pacer, outputs);
  EXPECT_EQ(refusing.loop(), LoopSpan{});
  for (const Action action : {Action::MarkLoop, Action::LoopWhole}) {
    refusing.Apply(action);
    EXPECT_EQ(refusing.loop(), LoopSpan{});
    EXPECT_EQ(refusing.note(), "outputs take every frame: no loop");
  }
}

TEST(PlayerText, TimesAndSpeeds) {
  EXPECT_EQ(player::TimeText(1), "0:00.000");
  // The first whole millisecond of the frame's period: 70 periods are 0.99877 s.
  EXPECT_EQ(player::TimeText(71), "0:00.999");
  EXPECT_EQ(player::TimeText(kDemoFrames), "6:03.552");
  EXPECT_EQ(player::FramesInSeconds(5), 350u);
  EXPECT_EQ(player::FramesInSeconds(60), 4205u);
  const char* texts[] = {"1/4x", "1/2x", "1x", "2x", "4x"};
  for (int i = 0; i <= player::kFastestSpeed; ++i)
    EXPECT_EQ(player::SpeedText(i), texts[i]);
  // Out of the list, the nearest end.
  EXPECT_EQ(player::SpeedText(99), "4x");
  EXPECT_EQ(player::SpeedIndex(0.25), 0);
  EXPECT_EQ(player::SpeedIndex(4), 4);
  EXPECT_EQ(player::SpeedIndex(3), -1);
}

}  // namespace
