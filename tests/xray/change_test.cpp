// The search for a colour-table change's description: what each kind of change reads as, the
// previous frame's ranges kept where equal entries make a wider one as exact, and a change that
// a search taking the longest diagonal first reads wrongly; the memo of recent descriptions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/demo_fixture.h"
#include "xray/analyser.h"
#include "xray/change.h"
#include "xray/change_memo.h"

namespace {

using xray::Op;
using xray::OpKind;
using xray::Ops;
using xray::Table;

Table distinct() {
  const Palette p = qbtest::DistinctPalette();
  Table t;
  std::copy(p.begin(), p.end(), t.begin());
  return t;
}

void rotate(Table& t, int first, int last, int by) {
  xray::Apply({{OpKind::kRotate, first, last, by, {}}}, t);
}

void entry(Table& t, int i, int r, int g, int b) {
  t[3 * i] = static_cast<std::uint8_t>(r);
  t[3 * i + 1] = static_cast<std::uint8_t>(g);
  t[3 * i + 2] = static_cast<std::uint8_t>(b);
}

// Entries first..last all one colour.
void entries(Table& t, int first, int last, int r, int g, int b) {
  for (int i = first; i <= last; ++i)
    entry(t, i, r, g, b);
}

// The shapes, as "rotate 1-120 -1, set 120-120".
std::string shapes(const xray::Ops& ops) {
  std::string out;
  for (const Op& op : ops) {
    if (!out.empty()) out += ", ";
    out += op.kind == OpKind::kRotate ? "rotate " : op.kind == OpKind::kStep ? "step " : "set ";
    out += std::to_string(op.first) + "-" + std::to_string(op.last);
    if (op.kind == OpKind::kRotate) out += " " + std::to_string(op.by);
  }
  return out;
}

struct ChangeCase {
  const char* name;
  std::function<Table()> before;
  std::function<void(Table&)> change;
  const char* reads;
};

// A case prints as its name, in the listing of the tests and in their failures.
void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class DescribeChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(DescribeChangeTest, ReadsAsTheSmallestDescription) {
  const Table before = GetParam().before();
  Table after = before;
  GetParam().change(after);
  const xray::Ops ops = xray::DescribeChange(before, after);
  EXPECT_EQ(shapes(ops), GetParam().reads);
  EXPECT_TRUE(xray::Rebuilds(ops, before, after));
}

Table grey_ramp() {
  Table t{};
  for (int i = 0; i <= 40; ++i)
    entry(t, i, i, i, i);
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeChangeTest,
    testing::Values(
        ChangeCase{"Unchanged", distinct, [](Table&) {}, ""},
        ChangeCase{"TurnDown", distinct, [](Table& p) { rotate(p, 10, 20, -1); },
                   "rotate 10-20 -1"},
        ChangeCase{"TurnUpByThree", distinct, [](Table& p) { rotate(p, 100, 150, 3); },
                   "rotate 100-150 3"},
        ChangeCase{"TwoBandsAgainstEachOther", distinct,
                   [](Table& p) {
                     rotate(p, 1, 40, -1);
                     rotate(p, 45, 100, 1);
                   },
                   "rotate 1-40 -1, rotate 45-100 1"},
        // Entries 1 to 119 take 2 to 120 and 120 takes a new colour: a rotation and its feed.
        ChangeCase{"ShiftWithFeed", distinct,
                   [](Table& p) {
                     rotate(p, 1, 120, -1);
                     entry(p, 120, 63, 0, 7);
                   },
                   "rotate 1-120 -1, set 120-120"},
        ChangeCase{"TurnAndFade", distinct,
                   [](Table& p) {
                     rotate(p, 16, 31, -1);
                     for (int c = 3 * 16; c < 3 * 32; ++c)
                       p[c] = static_cast<std::uint8_t>(p[c] > 0 ? p[c] - 1 : 0);
                   },
                   "rotate 16-31 -1, step 16-31"},
        ChangeCase{"FadeOfEveryEntry", distinct,
                   [](Table& p) {
                     for (auto& c : p)
                       c = static_cast<std::uint8_t>(c < 63 ? c + 1 : c);
                   },
                   "step 0-255"},
        ChangeCase{"NewColours", distinct,
                   [](Table& p) {
                     for (int i = 40; i <= 44; ++i)
                       entry(p, i, 63 - p[3 * i], 0, 63);
                   },
                   "set 40-44"},
        // Every entry of a grey ramp one level brighter is also the entry above it, so the
        // longest diagonal says "turn 0..40 down" and leaves entry 40 to be set; a step of the
        // ramp sets nothing, and its range is the entries that move, not the black ones above.
        ChangeCase{"RampBrighterIsAStepNotATurn", grey_ramp,
                   [](Table& p) {
                     for (int c = 0; c < 3 * 41; ++c)
                       ++p[c];
                   },
                   "step 0-40"}),
    [](const testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

// Entry 16 holds what entry 1 holds, so turning 1..16 down is as exact as turning 1..15: the
// wider range wins on its own, the one of the frame before wins where it still fits.
TEST(StickyRanges, KeepThePreviousRangeWhereEqualEntriesMakeAWiderOneAsExact) {
  Table before = distinct();
  std::copy(before.begin() + 3, before.begin() + 6, before.begin() + 3 * 16);
  Table after = before;
  rotate(after, 1, 15, -1);
  EXPECT_EQ(shapes(xray::DescribeChange(before, after)), "rotate 1-16 -1");
  const xray::Ops previous = {{OpKind::kRotate, 1, 15, -1, {}}};
  EXPECT_EQ(shapes(xray::DescribeChange(before, after, previous)), "rotate 1-15 -1");
  // A previous range that no longer fits, or fits only with more set, is dropped.
  const xray::Ops stale = {{OpKind::kRotate, 1, 15, 1, {}}};
  EXPECT_EQ(shapes(xray::DescribeChange(before, after, stale)), "rotate 1-16 -1");
}

// Across ticks of two frames the last description with operations is the one kept: the frames
// between, unchanged, have none. Entry 16 holds what entry 2 does, so after one turn of 1..15 it
// equals entry 1, and the second turn reads as 1..16 on its own.
TEST(StickyRanges, SurviveTheUnchangedFramesBetweenTicks) {
  Table table = distinct();
  std::copy(table.begin() + 6, table.begin() + 9, table.begin() + 3 * 16);
  xray::Analyser analyser;
  vga::Frame frame{};
  frame.mode = vga::kModeGraphics;
  std::vector<std::string> read;
  Table before_second;
  for (int n = 1; n <= 6; ++n) {
    if (n == 3 || n == 5) rotate(table, 1, 15, -1);
    if (n == 4) before_second = table;
    frame.number = static_cast<std::uint64_t>(n);
    std::copy(table.begin(), table.end(), frame.dac.begin());
    read.push_back(shapes(analyser.Next(vga::ViewOf(frame)).ops));
  }
  EXPECT_EQ(read[2], "rotate 1-15 -1");
  EXPECT_EQ(read[3], "");
  EXPECT_EQ(read[4], "rotate 1-15 -1");
  EXPECT_EQ(shapes(xray::DescribeChange(before_second, table)), "rotate 1-16 -1");
}

// A fade of entries 10..20 among entries that never move: the step is 10..20 alone; on the
// next frame, where 10..14 have reached their target, it stays 10..20 (the range of the fade,
// held), and a frame later, once a new description is needed, it is what moves again.
TEST(StepRanges, AreTheEntriesThatMoveHeldOverTheFade) {
  Table before = distinct();
  entries(before, 10, 20, 10, 20, 30);
  Table once = before;
  entries(once, 10, 20, 11, 21, 31);
  const xray::Ops first = xray::DescribeChange(before, once);
  EXPECT_EQ(shapes(first), "step 10-20");
  Table twice = once;
  entries(twice, 15, 20, 12, 22, 32);
  EXPECT_EQ(shapes(xray::DescribeChange(once, twice, first)), "step 10-20");
  EXPECT_EQ(shapes(xray::DescribeChange(once, twice)), "step 15-20");
}

// Previous ranges that rebuild the change in more operations than it needs give way to the
// smaller description; where they need as few, they are kept.
TEST(StickyRanges, GiveWayToFewerOperations) {
  Table before = distinct();
  entries(before, 10, 30, 10, 20, 30);
  Table after = before;
  entries(after, 10, 30, 11, 21, 31);
  const Ops two = {{OpKind::kStep, 10, 19, 0, {}}, {OpKind::kStep, 20, 30, 0, {}}};
  EXPECT_EQ(shapes(xray::DescribeChange(before, after, two)), "step 10-30");
  // Two bands turning with a colour fed in between them: the three operations kept are as few
  // as any description that sets one entry.
  Table bands = distinct();
  Table turned = bands;
  rotate(turned, 1, 40, -1);
  entry(turned, 40, 1, 2, 3);
  rotate(turned, 50, 90, -1);
  const Ops kept = {{OpKind::kRotate, 1, 40, -1, {}},
                    {OpKind::kSet, 40, 40, 0, {}},
                    {OpKind::kRotate, 50, 90, -1, {}}};
  EXPECT_EQ(shapes(xray::DescribeChange(bands, turned, kept)),
            shapes(xray::DescribeChange(bands, turned)));
  EXPECT_EQ(shapes(xray::DescribeChange(bands, turned, kept)),
            "rotate 1-40 -1, set 40-40, rotate 50-90 -1");
}

TEST(ComparePixels, CountsTheStripApartWithItsBox) {
  vga::Frame a{}, b{};
  a.mode = b.mode = vga::kModeGraphics;
  b.pixels[10 * 320 + 5] = 7;
  b.pixels[20 * 320 + 300] = 7;
  b.pixels[180 * 320 + 0] = 1;
  b.pixels[191 * 320 + 319] = 1;
  b.pixels[192 * 320 + 50] = 1;  // below the strip: the rest
  const xray::PixelChange change = xray::ComparePixels(vga::ViewOf(a), vga::ViewOf(b));
  EXPECT_EQ(change.pixels, 3u);
  EXPECT_EQ(change.strip_pixels, 2u);
  EXPECT_EQ(change.box, (xray::Box{5, 10, 300, 192}));
  EXPECT_EQ(change.strip_box, (xray::Box{0, 180, 319, 191}));
  EXPECT_EQ(xray::ComparePixels(vga::ViewOf(a), vga::ViewOf(a)).pixels, 0u);

  vga::Frame text{};
  text.mode = vga::kModeText;
  const xray::PixelChange switched = xray::ComparePixels(vga::ViewOf(text), vga::ViewOf(a));
  EXPECT_EQ(switched.pixels + switched.strip_pixels, 64000u);
  EXPECT_EQ(switched.strip_pixels, 12u * 320);
}

// Rows whose changed pixels fall at the edges of the words and vectors a comparison takes at
// once, and rows changed throughout: each counted whole, the box from the first to the last.
TEST(ComparePixels, CountsEveryChangedPixelOfARow) {
  struct Case {
    const char* name;
    std::vector<int> columns;
  };
  std::vector<int> every, every_other;
  for (int x = 0; x < 320; ++x) {
    every.push_back(x);
    if (x % 2 == 1) every_other.push_back(x);
  }
  const Case cases[] = {{"edges of 8, 16 and 64", {7, 8, 15, 16, 63, 64, 255, 256, 319}},
                        {"the first alone", {0}},
                        {"every pixel", every},
                        {"every other pixel", every_other}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vga::Frame a{}, b{};
    a.mode = b.mode = vga::kModeGraphics;
    for (const int y : {0, 100, 199}) {
      for (const int x : c.columns)
        b.pixels[y * 320 + x] = static_cast<std::uint8_t>(1 + x % 255);
    }
    const xray::PixelChange change = xray::ComparePixels(vga::ViewOf(a), vga::ViewOf(b));
    EXPECT_EQ(change.pixels, 3 * c.columns.size());
    EXPECT_EQ(change.box, (xray::Box{c.columns.front(), 0, c.columns.back(), 199}));
    EXPECT_EQ(change.strip_pixels, 0u);
  }
}

TEST(ComparePixels, ReadsTheTextScreenAsTheAdapterDrawsIt) {
  vga::Frame a{}, b{};
  a.mode = b.mode = vga::kModeText;
  b.text[2 * (3 * 80 + 4)] = 'A';  // row 3, column 4: a glyph on black
  b.text[2 * (3 * 80 + 4) + 1] = 0x0F;
  const xray::PixelChange change = xray::ComparePixels(vga::ViewOf(a), vga::ViewOf(b));
  EXPECT_GT(change.pixels, 0u);
  EXPECT_LT(change.pixels, 9u * 16);
  EXPECT_GE(change.box.x0, 4 * 9);
  EXPECT_LE(change.box.x1, 5 * 9 - 1);
  EXPECT_GE(change.box.y0, 3 * 16);
  EXPECT_LE(change.box.y1, 4 * 16 - 1);
  EXPECT_EQ(change.strip_pixels, 0u);
}

// The memo of recent descriptions: a change looked up is the one the search gives for the same
// tables and previous ranges, whether it comes round again, comes with other previous ranges, or
// was described so long ago that it has been let go.
struct Change {
  Table before, after;
  Ops previous;
};

// Each change through one memo, in order, against the search on its own.
void ExpectSameAsTheSearch(const std::vector<Change>& changes) {
  xray::ChangeMemo memo;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const Change& c = changes[i];
    EXPECT_EQ(memo.Describe(c.before, c.after, c.previous),
              xray::DescribeChange(c.before, c.after, c.previous))
        << "change " << i;
  }
}

// A band of 1..15 turning down a frame at a time comes round every 15 frames; each frame's
// previous ranges are the description before it.
TEST(ChangeMemo, ATurningBandComingRoundReadsAsTheSearchReadsIt) {
  std::vector<Change> changes;
  Table table = distinct();
  Ops previous;
  for (int frame = 0; frame < 40; ++frame) {
    Table after = table;
    xray::Apply({{OpKind::kRotate, 1, 15, -1, {}}}, after);
    changes.push_back({table, after, previous});
    previous = xray::DescribeChange(table, after, previous);
    table = after;
  }
  ExpectSameAsTheSearch(changes);
}

// Entry 16 holds what entry 1 holds, so the same two tables read as 1..16 on their own and as
// 1..15 after a frame that turned 1..15: the previous ranges are part of what is looked up.
TEST(ChangeMemo, TheSameTablesWithOtherPreviousRangesAreSearchedAgain) {
  Table before = distinct();
  std::copy(before.begin() + 3, before.begin() + 6, before.begin() + 3 * 16);
  Table after = before;
  xray::Apply({{OpKind::kRotate, 1, 15, -1, {}}}, after);
  const Ops kept = {{OpKind::kRotate, 1, 15, -1, {}}};
  const Ops stale = {{OpKind::kRotate, 1, 15, 1, {}}};
  ASSERT_NE(xray::DescribeChange(before, after), xray::DescribeChange(before, after, kept));
  ExpectSameAsTheSearch({{before, after, {}},
                         {before, after, kept},
                         {before, after, stale},
                         {before, after, kept},
                         {before, after, {}},
                         {after, after, kept}});
}

// More changes than the memo keeps, then the first of them again.
TEST(ChangeMemo, AChangeLetGoIsSearchedAgain) {
  std::vector<Change> changes;
  const Table before = distinct();
  for (std::size_t n = 0; n < xray::ChangeMemo::kKept + 8; ++n) {
    Table after = before;
    after[3 * (n % 256)] = static_cast<std::uint8_t>((after[3 * (n % 256)] + 1 + n / 256) % 64);
    changes.push_back({before, after, {}});
  }
  for (std::size_t n = 0; n < 16; ++n)
    changes.push_back(changes[n]);
  ExpectSameAsTheSearch(changes);
}

}  // namespace
