// The run's tables as the player records them: every frame of a straight run, and the changes
// read from them the same as the analyser reads from the frames (what --explain writes).
#include "player/table_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "driver/entry.h"
#include "driver/power_on.h"
#include "runtime/runtime.h"
#include "support/demo_fixture.h"
#include "xray/analyser.h"

namespace {

class Analysed : public vga::Backend {
 public:
  bool TakesViews() const override { return true; }
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  void ShowView(const vga::FrameView& frame) override {
    xray::Table table;
    std::memcpy(table.data(), frame.dac, table.size());
    tables.push_back(table);
    ops.push_back(analyser.Next(frame).ops);
  }
  xray::Analyser analyser;
  std::vector<xray::Table> tables;
  std::vector<xray::Ops> ops;
};

TEST(TableHistory, RecordsTheWholeRunAndDescribesItAsTheAnalyserDoes) {
  Analysed straight;
  ASSERT_EQ(qbtest::RunDemo(straight).status, 0);

  player::TableHistory history;
  ASSERT_EQ(history.Record(), 0);
  ASSERT_EQ(history.frames(), kDemoFrames);
  ASSERT_EQ(straight.tables.size(), kDemoFrames);
  std::size_t slices = 0;
  while (!history.Analyse(player::kAnalyseSlice))
    ++slices;
  EXPECT_GT(slices, 1u) << "described a slice at a time";
  // Each frame's operations are the analyser's or, where the grouping read the frame again
  // with its chapter's common ranges, as exact with no more entries set.
  std::size_t reread = 0;
  for (std::uint64_t frame = 1; frame <= kDemoFrames; ++frame) {
    ASSERT_EQ(history.table(frame), straight.tables[frame - 1]) << frame;
    if (history.ops(frame) == straight.ops[frame - 1]) continue;
    ++reread;
    ASSERT_GT(frame, 1u);
    ASSERT_TRUE(xray::Rebuilds(history.ops(frame), history.table(frame - 1), history.table(frame)))
        << frame;
    ASSERT_LE(xray::CostOf(history.ops(frame)).set_entries,
              xray::CostOf(straight.ops[frame - 1]).set_entries)
        << frame;
  }
  EXPECT_LT(reread, kDemoFrames / 100) << "read again only where a frame ties";
  // Scene 5 turns two ranges: the grouped line there says so.
  const auto lines = history.LinesAt(9000);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front()->text.find("turn"), std::string::npos) << lines.front()->text;
}

// A clock that stops the run at a retrace, as the page's does when a command needs the demo
// from power-on while the tables are recorded.
class StopsAt : public vga::Clock {
 public:
  struct Stopped {};
  explicit StopsAt(std::uint64_t retrace) : stop_(retrace) {}
  void WaitFor(std::uint64_t retrace) override {
    ++asked;
    if (stop_ != 0 && retrace >= stop_) throw Stopped{};
  }
  std::uint64_t asked = 0;

 private:
  std::uint64_t stop_;
};

TEST(TableHistory, ARecordingStoppedByItsClockIsWholeWhenRecordedAgain) {
  runtime::SetDataDirectory(qbtest::DataDir());
  player::TableHistory plain;
  ASSERT_EQ(plain.Record(), 0);
  player::TableHistory history;
  StopsAt stops(9000);
  EXPECT_THROW(history.Record(stops), StopsAt::Stopped);
  EXPECT_LT(history.frames(), kDemoFrames);
  StopsAt never(0);
  ASSERT_EQ(history.Record(never), 0);
  EXPECT_GE(never.asked, kDemoFrames) << "the run waits on the clock it is given";
  ASSERT_EQ(history.frames(), kDemoFrames);
  for (std::uint64_t frame = 1; frame <= kDemoFrames; ++frame)
    ASSERT_EQ(history.table(frame), plain.table(frame)) << frame;
}

}  // namespace
