// The scanline look's rows: of each source row's screen rows, the upper ones bright and the lower
// ones darker, at any height where a row is at least two screen rows tall.
#include <gtest/gtest.h>

#include <string>

#include "host/frame/sharp_scaler.h"

namespace {

// The rows as text, 'b' bright and 'd' dark, for the first n.
std::string pattern(int source, int target, int n) {
  const std::vector<bool> dark = host::SharpScaler::ScanlineRows(source, target);
  std::string text;
  for (int i = 0; i < n && i < static_cast<int>(dark.size()); ++i)
    text += dark[static_cast<std::size_t>(i)] ? 'd' : 'b';
  return text;
}

TEST(ScanlineRows, WholeMultiplesSplitEachRowBrightOverDark) {
  EXPECT_EQ(pattern(200, 400, 6), "bdbdbd");
  EXPECT_EQ(pattern(200, 600, 6), "bbdbbd");
  EXPECT_EQ(pattern(200, 800, 8), "bbddbbdd");
  // Less than two screen rows a source row: nothing darkened.
  EXPECT_EQ(pattern(200, 399, 399), std::string(399, 'b'));
  EXPECT_EQ(pattern(200, 240, 240), std::string(240, 'b'));
}

// Between whole multiples (3.6 screen rows a row at 720), every source row still shows as a bright
// row over a darker one: the rows of each, by where their centres fall, begin bright and end dark.
TEST(ScanlineRows, EverySourceRowBrightThenDarkBetweenMultiples) {
  const struct {
    int source, target;
  } cases[] = {{200, 720}, {200, 1000}, {200, 1081}, {400, 800}, {400, 1201}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " in " + std::to_string(c.target));
    const std::vector<bool> dark = host::SharpScaler::ScanlineRows(c.source, c.target);
    ASSERT_EQ(dark.size(), static_cast<std::size_t>(c.target));
    std::vector<std::string> rows(static_cast<std::size_t>(c.source));
    for (int i = 0; i < c.target; ++i) {
      const auto s = static_cast<std::size_t>((2 * i + 1) * c.source / (2 * c.target));
      rows[s] += dark[static_cast<std::size_t>(i)] ? 'd' : 'b';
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

}  // namespace
