// The overlay's drawing: a colour over an opaque picture is (d * (255 - a) + s * a) / 255 in each
// channel, rounded to the nearest, for every source, destination and alpha and in both byte
// orders, with the alpha byte left alone; and a line of text lights exactly its glyphs' pixels.
#include "player/canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/vga.h"

namespace {

TEST(Canvas, BlendsEveryValueAsTheRoundedDivision) {
  // Each row holds every destination value in the first channel, and others in the rest.
  constexpr int kW = 256;
  for (const bool browser : {false, true}) {
    SCOPED_TRACE(browser ? "red first" : "blue first");
    long wrong = 0;
    for (int alpha = 1; alpha < 256; ++alpha) {
      for (int s = 0; s < 256; ++s) {
        std::vector<std::uint8_t> pixels(4 * kW);
        for (int d = 0; d < kW; ++d) {
          const int values[4] = {d, 255 - d, d * 7 & 255, d * 13 & 255};
          for (int k = 0; k < 4; ++k)
            pixels[4 * d + k] = static_cast<std::uint8_t>(values[k]);
        }
        const std::vector<std::uint8_t> before = pixels;
        player::Canvas canvas{pixels.data(), kW, 1, 4 * kW};
        if (browser) canvas.r = 0, canvas.g = 1, canvas.b = 2, canvas.a = 3;
        const player::Rgba colour{static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(255 - s),
                                  static_cast<std::uint8_t>(s ^ 0x55),
                                  static_cast<std::uint8_t>(alpha)};
        canvas.Fill({0, 0, kW, 1}, colour);
        int source[4] = {};
        source[canvas.r] = colour.r, source[canvas.g] = colour.g, source[canvas.b] = colour.b;
        for (int i = 0; i < 4 * kW; ++i) {
          const int k = i % 4, d = before[static_cast<std::size_t>(i)];
          const int want = k == canvas.a ? d : (d * (255 - alpha) + source[k] * alpha + 127) / 255;
          wrong += pixels[static_cast<std::size_t>(i)] == want ? 0 : 1;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Canvas, TextLightsExactlyItsGlyphsPixels) {
  constexpr std::string_view kText = "Wm#0 ~|";
  for (const int scale : {1, 3}) {
    SCOPED_TRACE(scale);
    const int w = player::TextWidth(kText, scale) + 4, h = player::kGlyphHeight * scale + 4;
    std::vector<std::uint8_t> pixels(4 * static_cast<std::size_t>(w) * h, 0);
    player::Canvas canvas{pixels.data(), w, h, 4 * w};
    EXPECT_EQ(canvas.Text(2, 2, kText, scale, {200, 100, 50, 255}),
              2 + player::TextWidth(kText, scale));
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int cx = (x - 2) / scale, cy = (y - 2) / scale, cell = cx / player::kGlyphWidth;
        const int col = cx % player::kGlyphWidth;
        bool lit = false;
        if (x >= 2 && y >= 2 && cell < static_cast<int>(kText.size()) &&
            cy < player::kGlyphHeight && col < 8) {
          const std::uint8_t* glyph =
              vga::TextGlyph(static_cast<std::uint8_t>(kText[static_cast<std::size_t>(cell)]));
          lit = (glyph[cy] & (0x80 >> col)) != 0;
        }
        const std::uint8_t* p = &pixels[4 * (static_cast<std::size_t>(y) * w + x)];
        const bool drawn = p[2] == 200 && p[1] == 100 && p[0] == 50 && p[3] == 0;
        const bool bare = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
        wrong += (lit ? drawn : bare) ? 0 : 1;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
