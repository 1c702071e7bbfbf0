// The title cards: how many frames each takes, what it leaves in MainPalette and on the display,
// and the colour of the text in every frame.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "driver/title_cards.h"
#include "font/font.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "scenes/program_state.h"
#include "support/demo_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class TitleCardsTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    // A font whose 'A' is all ink: a one-letter card fills the cell at 157, the centre's start.
    Bytes file(4 + kFontBytes, 0);
    std::fill_n(file.begin() + 4 + ('A' - 32) * 100, 100, 1);
    const auto dir = qbtest::TempDir();
    qbtest::WriteFile(dir / "mirran.004", file);
    runtime::SetDataDirectory(dir);
    LoadFont("mirran.004");
    StartPages();
  }
  void TearDown() override {
    FreeFont();
    DemoTest::TearDown();
  }
  // The display is colour 0 but for the cells of one-letter cards whose tops are on these rows.
  static void ExpectCardsOnRows(std::initializer_list<std::pair<int, int>> tops_and_colours) {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        int want = 0;
        for (auto [top, colour] : tops_and_colours) {
          if (x >= 157 && x < 167 && y >= top && y < top + 10) want = colour;
        }
        ASSERT_EQ(VgaScreen[x + 320 * y], want) << "(" << x << ", " << y << ")";
      }
    }
  }
};

// Black but for the given entries, each a grey of its level.
Palette Greys(std::initializer_list<std::pair<int, int>> entries_and_levels) {
  Palette p{};
  for (auto [entry, level] : entries_and_levels) {
    const auto c = static_cast<std::uint8_t>(level);
    SetEntry(p, static_cast<std::uint8_t>(entry), c, c, c);
  }
  return p;
}

TEST_F(TitleCardsTest, FramesAndThePaletteEachCardLeaves) {
  struct Case {
    const char* routine;
    void (*card)(std::string_view);
    std::uint64_t frames;
    int white;  // the entry left white, 0 for none (entry 0 is black in any case)
  };
  const Case cases[] = {
      {"TitleCard", TitleCard, 179, 0},
      {"TitleCardHold", TitleCardHold, 95, 1},
      {"TitleCardGlow", TitleCardGlow, 178, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    EXPECT_EQ(RetracesDuring([&] { c.card("A"); }), c.frames);
    EXPECT_EQ(MainPalette, Greys({{c.white, c.white == 0 ? 0 : 63}}));
    Palette shown;
    ReadPalette(shown);
    EXPECT_EQ(shown, Greys({{c.white, c.white == 0 ? 0 : 63}}));
  }
}

TEST_F(TitleCardsTest, CardClearsTheDisplayAndItsTextRisesHoldsAndFades) {
  std::fill_n(VgaScreen, kPageBytes, 7);
  TitleCard("A");
  ExpectCardsOnRows({{95, 1}});

  // After frame 1, which still shows the table from before the card: black, the 64 levels of the
  // fade in, 50 more frames of white and 63 steps down; only entry 1 is ever lit.
  std::vector<int> level = {0};
  for (int i = 1; i <= 64; ++i)
    level.push_back(63 * i / 64);
  level.insert(level.end(), 50, 63);
  for (int l = 62; l >= 0; --l)
    level.push_back(l);
  ASSERT_EQ(recorder.count(), 1 + level.size());
  for (std::size_t k = 0; k < level.size(); ++k)
    EXPECT_EQ(recorder.dacs[k + 1], Greys({{1, level[k]}})) << "frame " << k + 2;
}

TEST_F(TitleCardsTest, GlowLineRampsUnderTheHeldCardAndBothFadeOut) {
  TitleCardHold("A");
  ExpectCardsOnRows({{95, 1}});
  recorder.clear();
  TitleCardGlow("A");
  ExpectCardsOnRows({{95, 1}, {110, 2}});

  // Entry 2 is set black before the first wait and to level c after wait c + 1; the fade out
  // begins after the 50 frames of white, for both lines at once.
  std::vector<int> held(115, 63), glow = {0};
  for (int c = 0; c <= 63; ++c)
    glow.push_back(c);
  glow.insert(glow.end(), 50, 63);
  for (int l = 62; l >= 0; --l) {
    held.push_back(l);
    glow.push_back(l);
  }
  ASSERT_EQ(recorder.count(), glow.size());
  for (std::size_t k = 0; k < glow.size(); ++k)
    EXPECT_EQ(recorder.dacs[k], Greys({{1, held[k]}, {2, glow[k]}})) << "frame " << k + 1;
}

}  // namespace
