// The frames' conversion to colours: 6-bit components to 8 bits, colour words and 32-bit frames
// against the formula pixel by pixel, and the text screen's renderer against vga::RenderText.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gfx/palette.h"
#include "host/frame/convert.h"
#include "host/frame/frame_image.h"
#include "support/demo_fixture.h"
#include "support/frames.h"

namespace {

std::uint32_t plain_word(const std::uint8_t* dac, int index) {
  const auto expand = [](std::uint8_t c) { return std::uint32_t((c << 2) | (c >> 4)); };
  return 0xFF000000u | expand(dac[3 * index]) << 16 | expand(dac[3 * index + 1]) << 8 |
         expand(dac[3 * index + 2]);
}

TEST(Convert, SixToEightBitsForAllSixtyFourLevels) {
  for (int c = 0; c < 64; ++c) {
    const int expected = c * 255 / 63;  // the shift-and-or form is within 1 of the exact scale
    const int got = host::Expand6To8(static_cast<std::uint8_t>(c));
    EXPECT_EQ(got, (c << 2) | (c >> 4));
    EXPECT_LE(std::abs(got - expected), 1) << c;
  }
  EXPECT_EQ(host::Expand6To8(0), 0);
  EXPECT_EQ(host::Expand6To8(1), 4);
  EXPECT_EQ(host::Expand6To8(62), 251);
  EXPECT_EQ(host::Expand6To8(63), 255);
}

TEST(Convert, ColourWordsExpandEveryComponentAsTheFormula) {
  struct Case {
    std::uint8_t r, g, b;
    std::uint32_t word;
  };
  // The edges 0, 1, 62, 63 give 0, 4, 251, 255, with red, green and blue apart.
  const Case cases[] = {{0, 1, 62, 0xFF0004FB},
                        {63, 0, 1, 0xFFFF0004},
                        {62, 63, 0, 0xFFFBFF00},
                        {1, 62, 63, 0xFF04FBFF}};
  for (const Case& c : cases) {
    Palette dac{};
    SetEntry(dac, 200, c.r, c.g, c.b);
    host::ColourWords words;
    host::BuildColourWords(dac.data(), words);
    EXPECT_EQ(words[200], c.word) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  // And every entry of a table whose entries all differ.
  const Palette distinct = qbtest::DistinctPalette();
  host::ColourWords words;
  host::BuildColourWords(distinct.data(), words);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(words[i], plain_word(distinct.data(), i)) << "entry " << i;
}

TEST(Convert, ConvertGivesThePlainLookUpOfEveryPixel) {
  struct Case {
    std::uint32_t seed;
    std::size_t count;  // pixels converted from the start of the frame
    int pitch_words;    // > 0: ConvertRows of 320-pixel rows this far apart
  };
  const Case cases[] = {{1, 64000, 0}, {2, 13, 0}, {3, 7, 0}, {4, 0, 0}, {5, 64000, 328}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    const vga::Frame frame = qbtest::RandomGraphics(c.seed);
    host::ColourWords words;
    host::BuildColourWords(frame.dac.data(), words);
    constexpr std::uint32_t kUntouched = 0x12345678;
    if (c.pitch_words == 0) {
      std::vector<std::uint32_t> out(c.count + 1, kUntouched);
      host::ConvertIndices(frame.pixels.data(), c.count, words, out.data());
      for (std::size_t i = 0; i < c.count; ++i)
        ASSERT_EQ(out[i], plain_word(frame.dac.data(), frame.pixels[i])) << "pixel " << i;
      EXPECT_EQ(out[c.count], kUntouched);
      continue;
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.pitch_words) * 200, kUntouched);
    host::ConvertRows(frame.pixels.data(), 320, 200, words, out.data(), 4 * c.pitch_words);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < c.pitch_words; ++x) {
        const std::uint32_t want =
            x < 320 ? plain_word(frame.dac.data(), frame.pixels[y * 320 + x]) : kUntouched;
        ASSERT_EQ(out[y * c.pitch_words + x], want) << x << "," << y;
      }
    }
  }
}

TEST(Convert, TextFramesDrawAsRenderTextDrawsThem) {
  const qbtest::TextScreen cases[] = {
      {"prompt, cursor off", false, 0, 15, false, 0},
      {"prompt, cursor on", false, 0, 15, true, 0},
      {"random cells, cursor top left", true, 0, 0, true, 0},
      {"random cells, cursor bottom right", true, 79, 24, true, 0},
      {"cursor on a line-drawing character", true, 40, 12, true, 0xC4},
      {"cursor on a character of glyph bit 0", true, 3, 3, true, 0xDB},
      {"random cells, cursor off", true, 10, 10, false, 0},
  };
  constexpr int kPitchWords = vga::kTextWidth + 5;
  std::uint32_t seed = 100;
  for (const qbtest::TextScreen& c : cases) {
    SCOPED_TRACE(c.name);
    const vga::Frame frame = qbtest::TextFrame(c, ++seed);
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(vga::kTextWidth) * vga::kTextHeight);
    vga::RenderText(frame, plain.data());
    std::vector<std::uint8_t> fast(plain.size(), 0xEE);
    host::RenderTextIndices(vga::ViewOf(frame), fast.data());
    ASSERT_EQ(fast, plain);

    std::vector<std::uint32_t> words(static_cast<std::size_t>(kPitchWords) * vga::kTextHeight, 7);
    host::ConvertFrame(vga::ViewOf(frame), words.data(), 4 * kPitchWords);
    for (int y = 0; y < vga::kTextHeight; ++y) {
      for (int x = 0; x < vga::kTextWidth; ++x) {
        ASSERT_EQ(words[y * kPitchWords + x],
                  plain_word(frame.dac.data(), plain[y * vga::kTextWidth + x]))
            << x << "," << y;
      }
      ASSERT_EQ(words[y * kPitchWords + vga::kTextWidth], 7u) << "row " << y;
    }
  }
}

}  // namespace
