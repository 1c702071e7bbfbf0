// The grouped readings on small runs made for each rule: a fade among entries that never move,
// a burst that recurs, one-frame flashes beside a change that is not one and beside a turn and a
// fade of other entries, and two bands whose equal entries at their edge make one frame read as
// a range the run never turns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "xray/analyser.h"
#include "xray/grouping.h"

namespace {

using xray::Table;

void entry(Table& t, int i, int r, int g, int b) {
  t[3 * i] = static_cast<std::uint8_t>(r);
  t[3 * i + 1] = static_cast<std::uint8_t>(g);
  t[3 * i + 2] = static_cast<std::uint8_t>(b);
}

// Entries that tell each other apart in every channel, none black, white or grey.
Table distinct() {
  Table t{};
  for (int i = 0; i < 256; ++i)
    entry(t, i, 1 + i % 61, 2 + (i * 7) % 60, 3 + (i * 13) % 59);
  return t;
}

// frames tables, each made from the one before by change(frame number, table); the first is
// start as it is. All in one chapter; ops_of collects each frame's operations as read.
struct Readings {
  std::vector<xray::ChapterLines> chapters;
  std::vector<xray::Ops> ops;
  std::string text() const {
    std::string out;
    for (const xray::ChapterLines& c : chapters) {
      for (const xray::GroupedLine& line : c.lines)
        out += line.text + "\n";
    }
    return out;
  }
};

Readings run(const Table& start, int frames, const std::function<void(int, Table&)>& change) {
  const std::uint64_t firsts[] = {1};
  xray::Grouper grouper(firsts);
  xray::Analyser analyser;
  vga::Frame frame{};
  frame.mode = vga::kModeGraphics;
  Table table = start;
  Readings out;
  for (int n = 1; n <= frames; ++n) {
    if (n > 1) change(n, table);
    frame.number = static_cast<std::uint64_t>(n);
    std::copy(table.begin(), table.end(), frame.dac.begin());
    const Table before = analyser.table();
    const xray::FrameChange& c = analyser.Next(vga::ViewOf(frame));
    out.ops.push_back(c.ops);
    grouper.Add(c, before);
  }
  out.chapters = grouper.Finish();
  return out;
}

// Each component of entries first..last a level toward v.
void step_toward(Table& t, int first, int last, int v) {
  for (int c = 3 * first; c < 3 * (last + 1); ++c)
    t[c] = static_cast<std::uint8_t>(t[c] + (t[c] < v) - (t[c] > v));
}

// The distinct table with entries first..last one grey.
std::function<Table()> with_grey(int first, int last, int level) {
  return [=] {
    Table t = distinct();
    for (int i = first; i <= last; ++i)
      entry(t, i, level, level, level);
    return t;
  };
}

struct GroupingCase {
  const char* name;
  std::function<Table()> start;
  int frames;
  std::function<void(int, Table&)> change;
  std::vector<std::string> says;
  std::vector<std::string> never{};
};

// A case prints as its name, in the listing of the tests and in their failures.
void PrintTo(const GroupingCase& c, std::ostream* os) {
  *os << c.name;
}

class GroupingTest : public testing::TestWithParam<GroupingCase> {};

TEST_P(GroupingTest, SaysWhatTheTablesDo) {
  const GroupingCase& c = GetParam();
  const std::string text = run(c.start(), c.frames, c.change).text();
  for (const std::string& said : c.says)
    EXPECT_NE(text.find(said), std::string::npos) << "wanted: " << said << "\ngot:\n" << text;
  for (const std::string& never : c.never)
    EXPECT_EQ(text.find(never), std::string::npos) << "not wanted: " << never << "\ngot:\n" << text;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, GroupingTest,
    testing::Values(
        // Entries 5..8 from black to white, a level a frame, among entries that never move.
        GroupingCase{"FadeAmongUntouchedEntries",
                     with_grey(5, 8, 0),
                     70,
                     [](int, Table& tb) { step_toward(tb, 5, 8, 63); },
                     {"5\u20138 fade in from black to white over 63 frames"},
                     {"0\u2013255", "step"}},
        // The same with entry 8 starting at grey 30: it arrives early and stays in the fade.
        GroupingCase{"FadeWithAnEntryArrivingEarly",
                     [] {
                       Table tb = with_grey(5, 7, 0)();
                       entry(tb, 8, 30, 30, 30);
                       return tb;
                     },
                     70,
                     [](int, Table& tb) { step_toward(tb, 5, 8, 63); },
                     {"5\u20138 fade to white over 63 frames"},
                     {"5\u20137", "0\u2013255"}},
        // Every 200 frames entries 20..23 fade from grey 20 to grey 40, and from 60 frames after
        // the start of the fade back to grey 20; three cycles.
        GroupingCase{"Burst",
                     with_grey(20, 23, 20),
                     600,
                     [](int n, Table& tb) {
                       const int tick = (n - 2) % 200;
                       if (tick < 20) step_toward(tb, 20, 23, 40);
                       if (tick >= 60 && tick < 80) step_toward(tb, 20, 23, 20);
                     },
                     {"every 200 frames, 20\u201323 fade to grey 40 over about 20 frames and back "
                      "60 frames later, 3 times"}},
        // Entry 9 lights white for one frame at frames 10, 30 and 70, with entry 0 at 30; at
        // frame 100 a new table (9 and 50..60) comes, and 9 goes back a frame later: not a flash.
        GroupingCase{"OneFrameFlashes",
                     distinct,
                     120,
                     [](int n, Table& tb) {
                       static Table saved;
                       if (n == 10 || n == 30 || n == 70 || n == 100) saved = tb;
                       if (n == 10 || n == 30 || n == 70 || n == 100) entry(tb, 9, 63, 63, 63);
                       if (n == 30) entry(tb, 0, 63, 63, 63);
                       if (n == 100) {
                         for (int i = 50; i <= 60; ++i)
                           entry(tb, i, 60, i - 50, 5);
                       }
                       if (n == 11 || n == 31 || n == 71 || n == 101) {
                         std::copy(saved.begin(), saved.begin() + 3 * 10, tb.begin());
                       }
                     },
                     {"entry 9 flashes for one frame, 3 times, entry 0 with them once"},
                     {"4 times"}},
        // 16..47 turn up every frame and 64..67 fade to white while entry 200 lights white for
        // one frame every 30 frames: the flash is read beside the turn and the fade, and sets
        // that the next frame does not put back (entry 100 at frames 50 and 51) stay sets.
        GroupingCase{"FlashBesideATurnAndAFade",
                     distinct,
                     95,
                     [](int n, Table& tb) {
                       static Table saved;
                       Table turned = tb;
                       for (int i = 16; i <= 47; ++i)
                         std::copy(tb.begin() + 3 * (i == 16 ? 47 : i - 1),
                                   tb.begin() + 3 * (i == 16 ? 48 : i), turned.begin() + 3 * i);
                       tb = turned;
                       step_toward(tb, 64, 67, 63);
                       if (n % 30 == 10) saved = tb, entry(tb, 200, 63, 63, 63);
                       if (n % 30 == 11) std::copy_n(saved.begin() + 600, 3, tb.begin() + 600);
                       if (n == 50 || n == 51)
                         entry(tb, 100, n == 50 ? 63 : 0, n == 51 ? 63 : 0, 0);
                     },
                     {"entry 200 flashes for one frame, every 30 frames, 3 times",
                      "16\u201347 turn up 1, every frame, 94 times", "64\u201367 fade to white",
                      "100 set, every frame, 2 times"},
                     {"200 set"}}),
    [](const testing::TestParamInfo<GroupingCase>& param) {
      return std::string(param.param.name);
    });

// Bands 1..15 and 16..31 turn down a step a frame; 16..30 hold the colours of 1..15 and 31 one
// of its own, so whenever entry 1 and entry 16 hold the same colour the frame alone reads best
// as one turn of 1..31. Over the chapter the two bands are what turns.
TEST(GroupingTies, EqualEntriesAtAnEdgeMakeNoRangeTheChapterNeverTurns) {
  Table start = distinct();
  for (int i = 0; i < 15; ++i)
    std::copy(start.begin() + 3 * (1 + i), start.begin() + 3 * (2 + i),
              start.begin() + 3 * (16 + i));
  const Readings r = run(start, 600, [](int, Table& t) {
    Table turned = t;
    for (int i = 1; i <= 15; ++i)
      std::copy(t.begin() + 3 * (i == 15 ? 1 : i + 1), t.begin() + 3 * (i == 15 ? 2 : i + 2),
                turned.begin() + 3 * i);
    for (int i = 16; i <= 31; ++i)
      std::copy(t.begin() + 3 * (i == 31 ? 16 : i + 1), t.begin() + 3 * (i == 31 ? 17 : i + 2),
                turned.begin() + 3 * i);
    t = turned;
  });
  bool frame_reads_wider = false;
  for (const xray::Ops& ops : r.ops) {
    for (const xray::Op& op : ops)
      frame_reads_wider |= op.kind == xray::OpKind::kRotate && op.last - op.first > 15;
  }
  ASSERT_TRUE(frame_reads_wider) << "the fixture no longer makes the tie";
  const std::string text = r.text();
  EXPECT_NE(text.find("1\u201315 turn down 1 and 16\u201331 turn down 1, every frame"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("1\u201331"), std::string::npos) << text;
}

}  // namespace
