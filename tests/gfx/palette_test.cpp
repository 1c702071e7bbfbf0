// The colour table, the retrace and the fades: what each routine shows, frame by frame.
#include <gtest/gtest.h>

#include "gfx/palette.h"
#include "gfx/vga.h"
#include "support/demo_fixture.h"

namespace {

class PaletteTest : public qbtest::DemoTest {
 protected:
  static Palette filled(std::uint8_t value) {
    Palette p;
    p.fill(value);
    return p;
  }
  static bool all(const Palette& p, std::uint8_t value) {
    return std::all_of(p.begin(), p.end(), [&](std::uint8_t c) { return c == value; });
  }
};

TEST_F(PaletteTest, DacPortsAdvanceAfterEveryThirdAccessAndMaskToSixBits) {
  vga::Out(vga::kDacWriteIndex, 10);
  const std::uint8_t written[] = {1, 2, 3, 4, 5, 0xC6};  // entries 10 and 11; 0xC6 keeps 6
  for (std::uint8_t v : written)
    vga::Out(vga::kDacData, v);
  std::uint8_t r, g, b;
  GetColor(10, r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array<std::uint8_t, 3>{1, 2, 3}));
  GetColor(11, r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array<std::uint8_t, 3>{4, 5, 6}));

  SetColor(255, 63, 0, 31);
  SetColor(0, 7, 8, 9);  // the write index wraps from 255 to 0 in a block write
  Palette read;
  ReadPalette(read);
  EXPECT_EQ(read[765], 63);
  EXPECT_EQ(read[766], 0);
  EXPECT_EQ(read[767], 31);
  EXPECT_EQ(read[0], 7);
  EXPECT_EQ(read[1], 8);
  EXPECT_EQ(read[2], 9);
}

TEST_F(PaletteTest, ShowPaletteWaitsEveryTimeAndAppliesFromTheNextFrame) {
  Palette p{};
  for (int i = 0; i < 768; ++i)
    p[i] = static_cast<std::uint8_t>(i % 64);
  EXPECT_EQ(RetracesDuring([&] { ShowPalette(p); }), 1u);
  EXPECT_EQ(RetracesDuring([&] { ShowPalette(p); }), 1u);  // already shown: still one frame
  ASSERT_EQ(recorder.count(), 2u);
  EXPECT_NE(recorder.dacs[0], p);  // the frame that ended at the first wait showed the old table
  EXPECT_EQ(recorder.dacs[1], p);
  EXPECT_EQ(RetracesDuring([] {
              WaitRetrace();
              WaitRetrace();
            }),
            2u);
}

TEST_F(PaletteTest, FadeToWhiteThenBlackTakesSixtyFourFramesEach) {
  SetColor(0, 0, 0, 0);
  EXPECT_EQ(RetracesDuring([] { FadeTo(filled(63)); }), 64u);
  recorder.clear();
  EXPECT_EQ(RetracesDuring([] { FadeTo(filled(0)); }), 64u);
  // Pass k writes 63 - k after its retrace, so frame k + 1 shows it: the first frame is still
  // white and the last shows black.
  ASSERT_EQ(recorder.count(), 64u);
  for (int k = 0; k < 64; ++k) {
    EXPECT_TRUE(all(recorder.dacs[k], static_cast<std::uint8_t>(63 - k))) << k;
  }
  Palette now;
  ReadPalette(now);
  EXPECT_TRUE(all(now, 0));
}

TEST_F(PaletteTest, FadeToWhatIsShownTakesOneFrame) {
  Palette shown;
  ReadPalette(shown);
  EXPECT_EQ(RetracesDuring([&] { FadeTo(shown); }), 1u);
}

TEST_F(PaletteTest, FadeToATargetAboveSixtyThreeEndsAtItsSixBitValue) {
  Palette target = filled(0);
  target[0] = 0xFF;  // as the table would keep it: 63
  FadeTo(target);
  std::uint8_t r, g, b;
  GetColor(0, r, g, b);
  EXPECT_EQ(r, 63);
}

TEST_F(PaletteTest, FadeInShowsTargetTimesIOverSixtyFour) {
  Palette target = filled(63);
  target[3] = 32;
  target[6] = 1;
  SetColor(5, 63, 63, 63);  // whatever the table held: the first frame is black
  EXPECT_EQ(RetracesDuring([&] { FadeIn(target); }), 64u);
  // Frame i + 1 is the picture shown after the i-th pass.
  ASSERT_EQ(recorder.count(), 64u);
  for (int i = 1; i < 64; ++i) {
    const Palette& shown = recorder.dacs[i];
    EXPECT_EQ(shown[0], i - 1) << i;
    EXPECT_EQ(shown[3], i / 2) << i;
    EXPECT_EQ(shown[6], 0) << i;
    EXPECT_EQ(shown[15], i - 1) << i;
  }
  Palette last;
  ReadPalette(last);
  EXPECT_EQ(last, target);
}

TEST_F(PaletteTest, BufferRoutinesChangeOnlyTheirBytes) {
  Palette p = filled(9);
  SetEntry(p, 255, 1, 2, 3);
  EXPECT_EQ(p[764], 9);
  EXPECT_EQ(p[765], 1);
  EXPECT_EQ(p[766], 2);
  EXPECT_EQ(p[767], 3);
  PaletteWhite(p);
  EXPECT_TRUE(all(p, 63));
  PaletteBlack(p);
  EXPECT_TRUE(all(p, 0));
  EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(PaletteTest, RawPaletteFiles) {
  const auto dir = qbtest::TempDir();
  runtime::SetDataDirectory(dir);
  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i % 64);
  qbtest::WriteFile(dir / "full", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 768));
  qbtest::WriteFile(dir / "short", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 767));
  qbtest::WriteFile(dir / "long", bytes);

  Palette p{};
  LoadPalette("full", p);
  EXPECT_TRUE(std::equal(p.begin(), p.end(), bytes.begin()));
  p = {};
  LoadPalette("long", p);
  EXPECT_TRUE(std::equal(p.begin(), p.end(), bytes.begin()));

  std::string report;
  EXPECT_EQ(qbtest::RunErrorOf([&] { LoadPalette("short", p); }, &report), 100);
  EXPECT_EQ(report, "Runtime error 100 at LoadPalette(short).");
  EXPECT_EQ(qbtest::RunErrorOf([&] { LoadPalette("absent", p); }, &report), 2);
  EXPECT_EQ(report, "Runtime error 002 at LoadPalette(absent).");
}

}  // namespace
