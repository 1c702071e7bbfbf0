// The overlay's drawing: a colour over an opaque picture is (d * (255 - a) + s * a) / 255 in each
// channel, rounded to the nearest, for every source, destination and alpha and in both byte
// orders, with the alpha byte left alone; and a line of text lights exactly its glyphs' pixels.
#include "player/canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "gfx/vga.h"
#include "player/black_margins.h"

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

namespace {

// Pixels of every kind of value, the alpha byte too.
std::vector<std::uint8_t> noise(int w, int h) {
  std::vector<std::uint8_t> pixels(4 * static_cast<std::size_t>(w) * h);
  std::uint32_t state = 12345;
  for (std::uint8_t& p : pixels) {
    state = state * 1103515245u + 12345u;
    p = static_cast<std::uint8_t>(state >> 23);
  }
  return pixels;
}

TEST(Canvas, CellsDrawWhatOutlinesAndFillsDraw) {
  constexpr int kW = 60, kH = 50, kCell = 7;
  std::vector<player::Rgba> insides, frames;
  for (int i = 0; i < 24; ++i) {
    insides.push_back(
        {static_cast<std::uint8_t>(i * 10), 7, static_cast<std::uint8_t>(255 - i), 255});
    frames.push_back(i % 3 == 0 ? player::Rgba{236, 236, 236, 255} : player::Rgba{72, 72, 84, 255});
  }
  struct Case {
    int x, y, thickness;
    bool layer;
  };
  // Inside, and cut off by each edge of the canvas in turn.
  for (const Case c : {Case{5, 4, 1, false}, Case{-10, 3, 2, false}, Case{30, -9, 1, false},
                       Case{40, 30, 1, false}, Case{5, 4, 2, true}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " t" << c.thickness);
    std::vector<std::uint8_t> want = noise(kW, kH), got = want;
    player::Canvas by_parts{want.data(), kW, kH, 4 * kW}, at_once{got.data(), kW, kH, 4 * kW};
    by_parts.layer = at_once.layer = c.layer;
    for (int i = 0; i < 24; ++i) {
      const player::Rect cell{c.x + i % 6 * kCell, c.y + i / 6 * kCell, kCell, kCell};
      by_parts.Outline(cell, c.thickness, frames[static_cast<std::size_t>(i)]);
      by_parts.Fill({cell.x + c.thickness, cell.y + c.thickness, kCell - 2 * c.thickness,
                     kCell - 2 * c.thickness},
                    insides[static_cast<std::size_t>(i)]);
    }
    at_once.Cells(c.x, c.y, kCell, 6, 24, c.thickness, insides.data(), frames.data());
    EXPECT_EQ(got, want);
  }
}

TEST(BlackMargins, ClearedAsDrawnOnLeaveWhatDrawingOnBlackWouldLeave) {
  // A picture in the middle, black around it (or left to be cleared); things drawn in the
  // margins, then black panels over parts of them, of the black still there and of the picture.
  constexpr int kW = 120, kH = 90;
  const player::Rect picture{30, 20, 50, 40};
  std::vector<std::uint8_t> want = noise(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (picture.Contains(x, y)) continue;
      std::uint8_t* p = want.data() + 4 * (static_cast<std::size_t>(y) * kW + x);
      p[0] = p[1] = p[2] = 0;
      p[3] = 255;
    }
  }
  // Where the margins are left to be cleared, they hold anything until then.
  std::vector<std::uint8_t> got = noise(kW, kH);
  for (int y = picture.y; y < picture.y + picture.h; ++y) {
    const std::size_t at = 4 * (static_cast<std::size_t>(y) * kW + picture.x);
    std::memcpy(got.data() + at, want.data() + at, 4 * static_cast<std::size_t>(picture.w));
  }
  player::Canvas plain{want.data(), kW, kH, 4 * kW}, knowing{got.data(), kW, kH, 4 * kW};
  player::BlackMargins margins;
  margins.Reset(knowing, picture);
  knowing.margins = &margins;
  for (player::Canvas* canvas : {&plain, &knowing}) {
    canvas->Fill({84, 5, 20, 6}, {200, 10, 10, 255});
    canvas->Text(2, 64, "ab", 1, {236, 236, 236, 255});
    canvas->Fill({100, 40, 9, 9}, {0, 0, 0, 255});
    canvas->Touched({3, 3, 4, 4});
    const unsigned char set_pixel[4] = {9, 9, 9, 255};
    std::memcpy(canvas->pixels + 4 * (4 * kW + 4), set_pixel, 4);
    for (const player::Rect panel : {player::Rect{80, 0, 40, 30}, player::Rect{0, 60, 40, 30},
                                     player::Rect{20, 10, 30, 30}, player::Rect{0, 0, 10, 10}})
      canvas->Fill(panel, {0, 0, 0, 176});
  }
  margins.Finish();
  EXPECT_EQ(got, want);
}

}  // namespace
