// The memo of recent descriptions: a change looked up is the one the search gives for the same
// tables and previous ranges, whether it comes round again, comes with other previous ranges, or
// was described so long ago that it has been let go.
#include <gtest/gtest.h>

#include <vector>

#include "support/demo_fixture.h"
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
