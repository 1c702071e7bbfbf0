// Seeking by replay: whatever the sequence of seeks, steps, pauses, speed changes and loops, each
// frame the player shows is the frame a straight run shows at that number (the same hash), and
// the frames come in the order the moves ask for. The moves are made by a pacer on virtual time,
// whenever the player waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "driver/entry.h"
#include "driver/power_on.h"
#include "host/frame/frame_hash.h"
#include "player/frame_time.h"
#include "player/overlay.h"
#include "player/player.h"
#include "player/replay.h"
#include "runtime/runtime.h"
#include "support/demo_fixture.h"

namespace {

using player::Action;

class HashAll : public vga::Backend {
 public:
  bool TakesViews() const override { return true; }
  void Show(const vga::Frame& frame) override { hashes.push_back(host::FrameHash(frame)); }
  void ShowView(const vga::FrameView& frame) override { hashes.push_back(host::FrameHash(frame)); }
  std::vector<std::uint64_t> hashes;
};

// Frame n's hash at [n - 1], from one straight run.
const std::vector<std::uint64_t>& StraightRun() {
  static const std::vector<std::uint64_t> hashes = [] {
    HashAll all;
    qbtest::RunDemo(all);
    return all.hashes;
  }();
  return hashes;
}

// One move: an action or a seek, then `play` frames shown (a seek's target among them) before
// the next move.
struct Move {
  std::optional<Action> action;
  std::uint64_t seek = 0;
  std::uint64_t play = 0;
};
Move Do(Action action, std::uint64_t play = 0) {
  return {action, 0, play};
}
Move Seek(std::uint64_t frame, std::uint64_t play = 0) {
  return {std::nullopt, frame, play};
}
Move Play(std::uint64_t frames) {
  return {std::nullopt, 0, frames};
}

struct Range {
  std::uint64_t first, last;
  bool operator==(const Range&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Range& r) {
  return out << r.first << "-" << r.last;
}

// Virtual time; at each wait it makes the next move once the last one has let its frames
// through, and ends the program when no move is left.
class ScriptedPacer : public player::Pacer {
 public:
  explicit ScriptedPacer(std::vector<Move> moves) : moves_(std::move(moves)) {}
  void Attach(player::Player* p) { player_ = p; }
  std::int64_t NowNs() override { return now_ns_; }
  void WaitUntil(std::int64_t deadline_ns) override {
    if (shown_since_move >= play_) {
      if (next_ == moves_.size()) throw runtime::ProgramEnd{0};
      const Move& move = moves_[next_++];
      if (move.action) player_->Apply(*move.action);
      if (move.seek != 0) player_->SeekTo(move.seek);
      play_ = move.play;
      shown_since_move = 0;
      return;
    }
    if (deadline_ns != kForever) now_ns_ = deadline_ns;
  }
  std::uint64_t shown_since_move = 0;

 private:
  std::vector<Move> moves_;
  std::size_t next_ = 0;
  std::uint64_t play_ = 0;
  player::Player* player_ = nullptr;
  std::int64_t now_ns_ = 1'000'000'000;
};

class Shown : public player::FrameSink {
 public:
  explicit Shown(ScriptedPacer& pacer) : pacer_(pacer) {}
  void Show(const vga::FrameView& frame, const player::ChangedEntries&) override {
    ++pacer_.shown_since_move;
    if (!ranges.empty() && ranges.back().last + 1 == frame.number) {
      ++ranges.back().last;
    } else {
      ranges.push_back({frame.number, frame.number});
    }
    const std::uint64_t hash = host::FrameHash(frame);
    if (hash != StraightRun()[frame.number - 1]) wrong.push_back(frame.number);
  }
  std::vector<Range> ranges;
  std::vector<std::uint64_t> wrong;

 private:
  ScriptedPacer& pacer_;
};

struct SeekCase {
  const char* name;
  player::StartPoint start;
  std::vector<Move> moves;
  std::vector<Range> shown;
};

// A case prints as its name, in the listing of the tests and in their failures.
void PrintTo(const SeekCase& c, std::ostream* os) {
  *os << c.name;
}

class SeekTest : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SeekTest, ShowsTheFramesOfAStraightRun) {
  const SeekCase& c = GetParam();
  ASSERT_EQ(StraightRun().size(), kDemoFrames);
  runtime::SetDataDirectory(qbtest::DataDir());
  ScriptedPacer pacer(c.moves);
  player::Player transport(pacer, c.start);
  pacer.Attach(&transport);
  Shown shown(pacer);
  player::FrameGate gate(transport, shown);
  EXPECT_EQ(player::RunPlayer(transport, gate).status, 0);
  EXPECT_EQ(shown.ranges, c.shown);
  EXPECT_TRUE(shown.wrong.empty()) << "first wrong frame " << shown.wrong.front();
  // A refusal says so.
  EXPECT_EQ(transport.note().empty(), !c.start.outputs_attached);
  PowerOn();
}

using player::StartPoint;
constexpr int kQuarter = 0;
const std::uint64_t k5s = player::FramesInSeconds(5), kMinute = player::FramesInSeconds(60);

// Playing from a frame with a loop from the start: first to last, or the whole run up to `last`.
StartPoint Looping(std::uint64_t frame, std::uint64_t first, std::uint64_t last,
                   bool whole = false) {
  StartPoint start{frame, false};
  if (whole) {
    start.last_frame = last;
    start.loop_whole = true;
  } else {
    start.loop_first = first;
    start.loop_last = last;
  }
  return start;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SeekTest,
    ::testing::Values(
        SeekCase{"Forward",
                 StartPoint{100, true},
                 {Do(Action::StepForward), Do(Action::Forward), Seek(5000),
                  Do(Action::MinuteForward), Do(Action::NextChapter)},
                 {{100, 102}, {5000, 5000}, {5000 + kMinute, 5000 + kMinute}, {11529, 11529}}},
        SeekCase{"Backward",
                 StartPoint{12000, true},
                 {Do(Action::Back), Do(Action::StepBack), Do(Action::MinuteBack),
                  Do(Action::PreviousChapter)},
                 {{12000, 12000},
                  {11999, 11999},
                  {11998, 11998},
                  {11998 - kMinute, 11998 - kMinute},
                  {6920, 6920}}},
        SeekCase{"PlayingFiveSecondsEachWay",
                 StartPoint{2000, false},
                 {Play(5), Do(Action::Forward, 5), Do(Action::Back, 5)},
                 {{2000, 2005}, {2005 + k5s, 2009 + k5s}, {2009, 2013}}},
        SeekCase{"AcrossTheModeSwitch",
                 StartPoint{128, true},
                 {Do(Action::StepForward), Do(Action::StepBack), Do(Action::StepForward)},
                 {{128, 129}, {128, 129}}},
        SeekCase{"IntoTheLightning",
                 StartPoint{24900, false},
                 {Play(100), Seek(24950, 100), Seek(25300, 10)},
                 {{24900, 25000}, {24950, 25049}, {25300, 25309}}},
        SeekCase{"ToTheFirstFrame",
                 StartPoint{5000, true},
                 {Do(Action::FirstFrame), Do(Action::StepForward), Do(Action::StepBack),
                  Do(Action::StepBack)},
                 {{5000, 5000}, {1, 2}, {1, 1}}},
        SeekCase{"ToTheLastFrameAndPlayingOffTheEnd",
                 StartPoint{25481, true},
                 {Do(Action::StepBack), Do(Action::StepForward), Do(Action::StepForward),
                  Do(Action::LastChapter), Do(Action::TogglePause, 1000)},
                 {{25481, 25481}, {25480, 25481}, {25418, 25481}}},
        SeekCase{"SpeedAndPauseChangeNoFrame",
                 StartPoint{9000, false, kQuarter},
                 {Play(10), Do(Action::Faster), Do(Action::Faster), Do(Action::Faster),
                  Do(Action::Faster), Play(10), Do(Action::TogglePause), Do(Action::StepForward),
                  Do(Action::TogglePause, 5)},
                 {{9000, 9026}}},
        SeekCase{"ARangeEndsTheRunAfterItsLastFrame",
                 StartPoint{100, false, player::kNormalSpeed, false, 150},
                 {Play(1000)},
                 {{100, 150}}},
        SeekCase{"NoSeekGoesPastTheRange",
                 StartPoint{140, true, player::kNormalSpeed, false, 150},
                 {Do(Action::MinuteForward), Do(Action::LastChapter), Do(Action::TogglePause, 10)},
                 {{140, 140}, {150, 150}}},
        SeekCase{"ALoopMarkedInsideAChapter",
                 StartPoint{2000, true},
                 {Do(Action::MarkLoop), Do(Action::TogglePause, 100), Do(Action::MarkLoop, 250)},
                 {{2000, 2100}, {2000, 2100}, {2000, 2100}, {2000, 2047}}},
        SeekCase{"ALoopAcrossTheModeSwitch",
                 Looping(120, 120, 135),
                 {Play(40)},
                 {{120, 135}, {120, 135}, {120, 128}}},
        SeekCase{"ALoopEndingAtTheLastFrame",
                 Looping(25470, 25400, 25481),
                 {Play(100)},
                 {{25470, 25481}, {25400, 25481}, {25400, 25406}}},
        SeekCase{"AStartAfterTheLoopPlaysToTheEndThenLoops",
                 Looping(25470, 100, 200),
                 {Play(150)},
                 {{25470, 25481}, {100, 200}, {100, 137}}},
        SeekCase{"TheWholeRunWrapsToFrameOne",
                 Looping(25450, 0, kDemoFrames, true),
                 {Play(100)},
                 {{25450, 25481}, {1, 69}}},
        SeekCase{"TheWholeOfARangeWrapsToFrameOne",
                 Looping(140, 0, 150, true),
                 {Play(30)},
                 {{140, 150}, {1, 20}}},
        SeekCase{"OutputsAllowOnlyAStepForward",
                 StartPoint{100, true, player::kNormalSpeed, true},
                 {Do(Action::MarkLoop), Do(Action::LoopWhole), Do(Action::Back),
                  Do(Action::StepForward), Seek(5000), Do(Action::Faster), Do(Action::MinuteBack)},
                 {{100, 101}}}),
    [](const ::testing::TestParamInfo<SeekCase>& p) { return std::string(p.param.name); });

TEST(PlayerSeek, ASeekTheRunCannotReachEndsWhereTheRunStopped) {
  ASSERT_EQ(StraightRun().size(), kDemoFrames);
  // Without the font the run stops after its 128 start-up frames, long before frame 5000.
  const auto dir = qbtest::TempDir();
  qbtest::CopyData(dir);
  std::filesystem::remove(dir / "mirran.004");
  runtime::SetDataDirectory(dir);
  ScriptedPacer pacer({});
  player::Player transport(pacer, StartPoint{5000, false});
  pacer.Attach(&transport);
  Shown shown(pacer);
  player::FrameGate gate(transport, shown);
  const runtime::ProgramEnd end = player::RunPlayer(transport, gate);
  EXPECT_EQ(end.report, "Runtime error 002 at LoadFont(mirran.004).");
  EXPECT_EQ(end.status, 2);
  EXPECT_TRUE(shown.ranges.empty());
  ASSERT_TRUE(transport.seeking());

  transport.EndSeek(vga::RetraceCount());
  EXPECT_FALSE(transport.seeking());
  EXPECT_EQ(transport.position(), 128u);
  EXPECT_EQ(transport.shown(), 128u);
  // The overlay comes to rest once its information has faded.
  const player::Overlay overlay;
  EXPECT_FALSE(overlay.Animating(player::StateOf(transport), 60'000'000'000));

  // With the data back, a seek from there runs the demo again to its frame.
  runtime::SetDataDirectory(qbtest::DataDir());
  pacer = ScriptedPacer({Seek(300, 1)});
  pacer.Attach(&transport);
  transport.Restarted();
  transport.SeekTo(200);
  EXPECT_EQ(player::RunPlayer(transport, gate).status, 0);
  EXPECT_EQ(shown.ranges, (std::vector<Range>{{200, 200}, {300, 300}}));
  EXPECT_TRUE(shown.wrong.empty());
  PowerOn();
}

}  // namespace
