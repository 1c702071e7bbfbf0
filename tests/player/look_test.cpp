// The looks: the table's rows each a key of the key table and a name of their own, the names
// read back into looks, and the one rule for the rows a look shades (the scanline look: of each
// source row's screen rows, the upper ones bright and the lower ones darker, at any height where
// a row is at least two screen rows tall).
#include "player/look.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr player::Look kScanlines{.scanlines = true};

// The rows as text, 'b' bright and 'd' dark, for the first n.
std::string pattern(int source, int target, int n) {
  const std::vector<std::uint16_t> levels = player::RowLevels(kScanlines, source, target);
  std::string text;
  for (int i = 0; i < n && i < static_cast<int>(levels.size()); ++i) {
    const std::uint16_t level = levels[static_cast<std::size_t>(i)];
    EXPECT_TRUE(level == player::kUnshaded || level == player::kScanlineLevel);
    text += level < player::kUnshaded ? 'd' : 'b';
  }
  return text;
}

TEST(ScanlineRows, WholeMultiplesSplitEachRowBrightOverDark) {
  EXPECT_EQ(pattern(200, 400, 6), "bdbdbd");
  EXPECT_EQ(pattern(200, 600, 6), "bbdbbd");
  EXPECT_EQ(pattern(200, 800, 8), "bbddbbdd");
  // Less than two screen rows a source row: nothing darkened.
  EXPECT_EQ(pattern(200, 399, 399), std::string(399, 'b'));
  EXPECT_EQ(pattern(200, 240, 240), std::string(240, 'b'));
  // Without the look, nothing at any height.
  EXPECT_EQ(player::RowLevels({.whole_multiples = true}, 200, 800),
            std::vector<std::uint16_t>(800, player::kUnshaded));
}

// Between whole multiples (3.6 screen rows a row at 720), every source row still shows as a bright
// row over a darker one: the rows of each, by where their centres fall, begin bright and end dark.
TEST(ScanlineRows, EverySourceRowBrightThenDarkBetweenMultiples) {
  const struct {
    int source, target;
  } cases[] = {{200, 720}, {200, 1000}, {200, 1081}, {400, 800}, {400, 1201}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " in " + std::to_string(c.target));
    const std::string dark = pattern(c.source, c.target, c.target);
    ASSERT_EQ(dark.size(), static_cast<std::size_t>(c.target));
    std::vector<std::string> rows(static_cast<std::size_t>(c.source));
    for (int i = 0; i < c.target; ++i) {
      const auto s = static_cast<std::size_t>((2 * i + 1) * c.source / (2 * c.target));
      rows[s] += dark[static_cast<std::size_t>(i)];
    }
    for (std::size_t s = 0; s < rows.size(); ++s) {
      const std::string& r = rows[s];
      ASSERT_GE(r.size(), 2u) << "row " << s;
      EXPECT_EQ(r.front(), 'b') << "row " << s << ": " << r;
      EXPECT_EQ(r.back(), 'd') << "row " << s << ": " << r;
      EXPECT_EQ(r.find("db"), std::string::npos) << "row " << s << ": " << r;
    }
  }
}

// The runs are the rows, shaded ones only, each run as long as it goes.
TEST(ScanlineRows, RunsAreTheShadedRows) {
  for (const int target : {400, 600, 720, 1081}) {
    SCOPED_TRACE(target);
    const std::vector<std::uint16_t> levels = player::RowLevels(kScanlines, 200, target);
    std::vector<std::uint16_t> from_runs(levels.size(), player::kUnshaded);
    int last_end = -1;
    for (const player::ShadedRows& run : player::ShadedRuns(kScanlines, 200, target)) {
      EXPECT_GT(run.first, last_end) << "runs that touch are one run";
      EXPECT_GT(run.count, 0);
      for (int i = run.first; i < run.first + run.count; ++i)
        from_runs[static_cast<std::size_t>(i)] = run.level;
      last_end = run.first + run.count;
    }
    EXPECT_EQ(from_runs, levels);
  }
}

// Every look is turned on and off by an action of the key table, under a name of its own that
// reads back as that look alone.
TEST(Looks, EachIsAKeyAndANameOfItsOwn) {
  std::set<std::string> names;
  for (const player::LookRow& row : player::Looks()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second);
    EXPECT_EQ(player::LookFor(row.action), &row);
    bool bound = false;
    for (const player::KeyBinding& binding : player::KeyBindings())
      bound = bound || binding.action == row.action;
    EXPECT_TRUE(bound);
    player::Look alone;
    alone.*(row.on) = true;
    EXPECT_EQ(player::LookNamed(row.name), alone);
    EXPECT_EQ(player::Toggled({}, row.action), alone);
    EXPECT_EQ(player::Toggled(alone, row.action), player::Look{});
  }
  EXPECT_EQ(player::Toggled(kScanlines, player::Action::TogglePause), kScanlines);
  EXPECT_EQ(player::LookNamed("whole scanlines"), (player::Look{true, true}));
  EXPECT_EQ(player::LookNamed("sharp"), player::Look{});
  EXPECT_EQ(player::LookNamed(""), player::Look{});
  EXPECT_EQ(player::LookNamed("whole crt"), std::nullopt);
}

}  // namespace
