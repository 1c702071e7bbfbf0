// The window's picture and the hand-over of frames to it: its colours, that scaling keeps it
// crisp where the player's letterbox rectangle puts it (drawn by SDL's software renderer into a
// surface), and that the triple buffer never gives the window a frame the demo is still writing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/frame/sharp_scaler.h"
#include "host/window/frame_mailbox.h"
#include "host/window/presenter.h"
#include "player/look.h"
#include "player/picture_rect.h"

namespace {

using host::PixelRect;

constexpr Uint32 kBlack = 0xFF000000;

// A software renderer drawing into a 32-bit surface that the test can read.
class Canvas {
 public:
  Canvas(int w, int h)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_.get())) {}
  SDL_Renderer* renderer() const { return renderer_.get(); }
  int w() const { return surface_->w; }
  int h() const { return surface_->h; }
  Uint32 at(int x, int y) const {
    return static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
  }

 private:
  struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  std::unique_ptr<SDL_Surface, Free> surface_;
  std::unique_ptr<SDL_Renderer, Free> renderer_;
};

void Draw(Canvas& canvas, const vga::Frame& frame, bool square_pixels, bool on_cpu = false,
          player::Look look = {}) {
  ASSERT_NE(canvas.renderer(), nullptr) << SDL_GetError();
  const auto presenter = host::MakePresenter(canvas.renderer(), square_pixels, on_cpu);
  presenter->SetLook(look);
  presenter->Upload(frame);
  presenter->Draw();
  SDL_RenderPresent(canvas.renderer());
}

void SetEntry(vga::Frame& frame, int index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  frame.dac[3 * index] = r;
  frame.dac[3 * index + 1] = g;
  frame.dac[3 * index + 2] = b;
}

TEST(Presenter, ExactMultipleIsNearestNeighbourThroughTheColourTable) {
  auto frame = std::make_unique<vga::Frame>();
  frame->mode = vga::kModeGraphics;
  SetEntry(*frame, 1, 63, 32, 1);
  SetEntry(*frame, 2, 1, 20, 40);
  for (int y = 0; y < vga::kScreenHeight; ++y) {
    for (int x = 0; x < vga::kScreenWidth; ++x)
      frame->pixels[y * vga::kScreenWidth + x] = static_cast<std::uint8_t>(1 + (x + y) % 2);
  }
  Canvas canvas(640, 400);
  Draw(canvas, *frame, true);
  // Distinct components, so that a swapped channel shows: (c << 2) | (c >> 4) of each.
  const Uint32 colour[3] = {0, 0xFFFF8204, 0xFF0451A2};
  for (int y = 0; y < canvas.h(); ++y) {
    for (int x = 0; x < canvas.w(); ++x) {
      ASSERT_EQ(canvas.at(x, y), colour[1 + (x / 2 + y / 2) % 2]) << "at " << x << "," << y;
    }
  }
}

struct TextCase {
  const char* name;
  bool square_pixels;
  PixelRect picture;  // in a 1280 x 1024 output
};

TEST(Presenter, TextScreensLetterboxedOnBlack) {
  const TextCase cases[] = {
      {"4:3", false, {0, 32, 1280, 960}},
      {"square pixels", true, {0, 156, 1280, 711}},
  };
  auto frame = std::make_unique<vga::Frame>();
  frame->mode = vga::kModeText;
  for (int cell = 0; cell < vga::kTextColumns * vga::kTextRows; ++cell) {
    frame->text[2 * cell] = ' ';
    frame->text[2 * cell + 1] = 0x40;  // background colour 4 of the attribute palette
  }
  SetEntry(*frame, 4, 10, 20, 30);
  const Uint32 background = 0xFF285179;
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(1280, 1024);
    Draw(canvas, *frame, c.square_pixels);
    const PixelRect& p = c.picture;
    for (int y = 0; y < canvas.h(); ++y) {
      for (int x = 0; x < canvas.w(); ++x) {
        const bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
        ASSERT_EQ(canvas.at(x, y), inside ? background : kBlack) << "at " << x << "," << y;
      }
    }
  }
}

TEST(Presenter, NonIntegerScaleBlendsAtMostOneRowPerEdge) {
  // A checkerboard of single pixels shown 4:3 in 960 x 720: 3 screen pixels a column, 3.6 a row.
  auto frame = std::make_unique<vga::Frame>();
  frame->mode = vga::kModeGraphics;
  SetEntry(*frame, 1, 63, 63, 63);
  for (int y = 0; y < vga::kScreenHeight; ++y) {
    for (int x = 0; x < vga::kScreenWidth; ++x)
      frame->pixels[y * vga::kScreenWidth + x] = static_cast<std::uint8_t>((x + y) % 2);
  }
  Canvas canvas(960, 720);
  Draw(canvas, *frame, false);
  // Rows of the picture alternate between two phases of the pattern.
  auto row_is_exact = [&](int y, int phase) {
    for (int x = 0; x < canvas.w(); ++x) {
      const Uint32 want = (x / 3 + phase) % 2 ? 0xFFFFFFFF : kBlack;
      if (canvas.at(x, y) != want) return false;
    }
    return true;
  };
  int blended_rows = 0;
  for (int y = 0; y < canvas.h(); ++y) {
    if (!row_is_exact(y, 0) && !row_is_exact(y, 1)) ++blended_rows;
  }
  for (int sy = 0; sy < vga::kScreenHeight; ++sy) {
    EXPECT_TRUE(row_is_exact((2 * sy + 1) * 720 / 400, sy % 2)) << "middle of picture row " << sy;
  }
  EXPECT_LE(blended_rows, vga::kScreenHeight - 1);
}

// A frame of random indices through a colour table of distinct components.
std::unique_ptr<vga::Frame> NoiseFrame(std::uint32_t seed) {
  auto frame = std::make_unique<vga::Frame>();
  frame->mode = vga::kModeGraphics;
  for (int i = 0; i < 256; ++i)
    SetEntry(*frame, i, static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 4),
             static_cast<std::uint8_t>((i * 7) % 64));
  for (auto& p : frame->pixels) {
    seed = seed * 134775813 + 1;
    p = static_cast<std::uint8_t>(seed >> 24);
  }
  return frame;
}

// The processor's one pass gives the pixels of the two textures: the same at every pixel it
// does not blend, and close at the boundaries it blends, where the two round their weights
// differently (a graphics card rounds its own way again).
TEST(Presenter, ScalingOnTheProcessorMatchesTheTwoTextures) {
  struct Case {
    const char* name;
    int w, h;
    std::uint8_t mode;
    bool square_pixels;
    bool shrinks;  // by more than half: only the tolerance holds
  } cases[] = {
      {"960x720", 960, 720, vga::kModeGraphics, false, false},
      {"letterboxed in 1280x1024", 1280, 1024, vga::kModeGraphics, false, false},
      {"odd size", 1003, 701, vga::kModeGraphics, false, false},
      {"smaller than the picture", 300, 200, vga::kModeGraphics, false, true},
      {"square pixels", 1280, 1024, vga::kModeGraphics, true, false},
      {"text screen", 1000, 750, vga::kModeText, false, false},
  };
  const auto frame = NoiseFrame(1);
  for (int cell = 0; cell < vga::kTextColumns * vga::kTextRows; ++cell) {
    frame->text[2 * cell] = static_cast<std::uint8_t>('A' + cell % 26);
    frame->text[2 * cell + 1] = static_cast<std::uint8_t>(cell % 128);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->mode = c.mode;
    Canvas gpu(c.w, c.h), cpu(c.w, c.h);
    Draw(gpu, *frame, c.square_pixels, false);
    Draw(cpu, *frame, c.square_pixels, true);
    const int pw = c.mode == vga::kModeGraphics ? vga::kScreenWidth : vga::kTextWidth;
    const int ph = c.mode == vga::kModeGraphics ? vga::kScreenHeight : vga::kTextHeight;
    const PixelRect r = player::PictureRect(c.w, c.h, pw, ph, c.square_pixels);
    const auto across = host::SharpScaler::axis(pw, r.w), down = host::SharpScaler::axis(ph, r.h);
    int worst = 0, unblended_differ = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const Uint32 a = gpu.at(x, y), b = cpu.at(x, y);
        int d = 0;
        for (int shift : {0, 8, 16, 24})
          d = std::max(d, std::abs(static_cast<int>((a >> shift) & 255) -
                                   static_cast<int>((b >> shift) & 255)));
        worst = std::max(worst, d);
        const bool inside = x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
        if (d > 0 && (!inside || (across.weight[x - r.x] == 0 && down.weight[y - r.y] == 0))) {
          ++unblended_differ;
        }
      }
    }
    EXPECT_LE(worst, 8);
    if (!c.shrinks) {
      EXPECT_EQ(unblended_differ, 0);
    }
  }
}

// The overlay over the picture: blended by SDL from its own layer, or straight onto the picture
// by the processor, the same within rounding, and nothing of it outside what it drew.
TEST(Presenter, OverlayGoesOverThePictureOnBothPaths) {
  auto frame = std::make_unique<vga::Frame>();
  frame->mode = vga::kModeGraphics;
  SetEntry(*frame, 0, 0, 0, 63);
  for (bool on_cpu : {false, true}) {
    SCOPED_TRACE(on_cpu ? "processor" : "layer");
    Canvas canvas(640, 480);
    ASSERT_NE(canvas.renderer(), nullptr) << SDL_GetError();
    const auto presenter = host::MakePresenter(canvas.renderer(), false, on_cpu);
    presenter->Upload(*frame);
    presenter->Draw([](player::Canvas& c, const PixelRect&) {
      c.Fill({10, 20, 100, 50}, player::Rgba{255, 0, 0, 128});
    });
    SDL_RenderPresent(canvas.renderer());
    const Uint32 over = canvas.at(50, 40), beside = canvas.at(200, 40);
    EXPECT_EQ(beside, 0xFF0000FFu);
    EXPECT_NEAR((over >> 16) & 255, 128, 2);
    EXPECT_EQ((over >> 8) & 255, 0u);
    EXPECT_NEAR(over & 255, 127, 2);
  }
}

int Channel(const vga::Frame& frame, int index, int component) {
  const int c = frame.dac[3 * index + component];
  return (c << 2) | (c >> 4);
}

// The looks at whole multiples, against the picture computed from the frame: each pixel k x k
// screen pixels, the lower rows of each at 5/8 with scanlines (bright over dark: 1 over 1 at
// twice, 2 over 1 at three times), black around the rectangle. Exact on the processor; within
// the rounding of SDL's blending with a graphics card's path.
TEST(Presenter, LooksAtWholeMultiplesAreThePictureRowByRow) {
  struct Case {
    const char* name;
    int w, h;
    player::Look look;
    PixelRect picture;
  } cases[] = {
      {"scanlines at twice", 640, 400, {false, true}, {0, 0, 640, 400}},
      {"whole multiples, black around", 700, 500, {true, false}, {30, 50, 640, 400}},
      {"both at three times", 1000, 700, {true, true}, {20, 50, 960, 600}},
  };
  const auto frame = NoiseFrame(7);
  for (const Case& c : cases) {
    for (const bool on_cpu : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (on_cpu ? ", processor" : ", graphics card"));
      Canvas canvas(c.w, c.h);
      Draw(canvas, *frame, true, on_cpu, c.look);
      const PixelRect& r = c.picture;
      const int k = r.h / vga::kScreenHeight, tolerance = on_cpu ? 0 : 2;
      int worst = 0;
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          const Uint32 got = canvas.at(x, y);
          if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) {
            ASSERT_EQ(got, kBlack) << "at " << x << "," << y;
            continue;
          }
          const int index = frame->pixels[(y - r.y) / k * vga::kScreenWidth + (x - r.x) / k];
          const bool dark = c.look.scanlines && 2 * ((y - r.y) % k) + 1 > k;
          for (int component = 0; component < 3; ++component) {
            const int v = Channel(*frame, index, component);
            const int want = dark ? v * 5 / 8 : v;
            const int have = static_cast<int>((got >> (16 - 8 * component)) & 255);
            worst = std::max(worst, std::abs(have - want));
          }
        }
      }
      EXPECT_LE(worst, tolerance);
    }
  }
}

// Shift+F12's picture: the output's size, and on the processor's path the very pixels the
// screen got, look and overlay included.
TEST(Presenter, CaptureIsWhatTheScreenShows) {
  const auto frame = NoiseFrame(7);
  const host::OverlayPainter overlay = [](player::Canvas& c, const PixelRect&) {
    c.Fill({10, 20, 100, 50}, player::Rgba{255, 0, 0, 128});
  };
  for (const bool on_cpu : {true, false}) {
    SCOPED_TRACE(on_cpu ? "processor" : "graphics card");
    Canvas canvas(1003, 701);
    ASSERT_NE(canvas.renderer(), nullptr) << SDL_GetError();
    const auto presenter = host::MakePresenter(canvas.renderer(), false, on_cpu);
    int w = 0, h = 0;
    EXPECT_TRUE(presenter->Capture(overlay, w, h).empty());
    presenter->SetLook({true, true});
    presenter->Upload(*frame);
    presenter->Draw(overlay);
    SDL_RenderPresent(canvas.renderer());
    const std::vector<std::uint8_t> rgb = presenter->Capture(overlay, w, h);
    ASSERT_EQ(w, 1003);
    ASSERT_EQ(h, 701);
    ASSERT_EQ(rgb.size(), std::size_t{1003} * 701 * 3);
    int worst = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Uint32 shown = canvas.at(x, y);
        for (int component = 0; component < 3; ++component) {
          const int have = rgb[3 * (static_cast<std::size_t>(y) * w + x) + component];
          const int want = static_cast<int>((shown >> (16 - 8 * component)) & 255);
          worst = std::max(worst, std::abs(have - want));
        }
      }
    }
    // A graphics card blends its own way at the boundaries it scales across.
    EXPECT_LE(worst, on_cpu ? 0 : 8);
  }
}

// An upload that shows what the last one showed says so, and the window does not draw it again:
// each step below changes what is seen, or does not, from the step before.
TEST(Presenter, UploadSaysWhetherThePictureChanged) {
  struct Step {
    const char* name;
    void (*change)(vga::Frame&);
    int blinking;
    bool changed;
  };
  const Step steps[] = {
      {"the first frame", [](vga::Frame&) {}, -1, true},
      {"the next frame, the same picture", [](vga::Frame& f) { ++f.number; }, -1, false},
      {"a pixel", [](vga::Frame& f) { f.pixels[63999] = 2; }, -1, true},
      {"a colour", [](vga::Frame& f) { SetEntry(f, 2, 9, 9, 9); }, -1, true},
      {"an entry blinks", [](vga::Frame&) {}, 2, true},
      {"it stays lit", [](vga::Frame&) {}, 2, false},
      {"the text screen", [](vga::Frame& f) { f.mode = vga::kModeText; }, -1, true},
      {"the same text screen", [](vga::Frame& f) { ++f.number; }, -1, false},
      {"a character",
       [](vga::Frame& f) {
         f.text[0] = 'A';
         f.text[1] = 0x01;  // in colour 1 on colour 0
       },
       -1, true},
      {"graphics again", [](vga::Frame& f) { f.mode = vga::kModeGraphics; }, -1, true},
  };
  Canvas canvas(640, 400);
  const auto presenter = host::MakePresenter(canvas.renderer(), true, true);
  auto frame = std::make_unique<vga::Frame>();
  frame->mode = vga::kModeGraphics;
  SetEntry(*frame, 1, 63, 32, 1);
  frame->pixels.fill(1);
  for (const Step& step : steps) {
    step.change(*frame);
    EXPECT_EQ(presenter->Upload(*frame, step.blinking), step.changed) << step.name;
  }
}

TEST(FrameMailbox, TakenFrameStaysWhileTheDemoPostsOn) {
  host::FrameMailbox mailbox;
  EXPECT_EQ(mailbox.TakeNewest(), nullptr);
  mailbox.back().number = 1;
  mailbox.Post();
  const vga::Frame* taken = mailbox.TakeNewest();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->number, 1u);
  EXPECT_EQ(mailbox.TakeNewest(), nullptr);
  for (std::uint64_t n = 2; n <= 5; ++n) {
    mailbox.back().number = n;
    mailbox.back().pixels.fill(static_cast<std::uint8_t>(n));
    mailbox.Post();
  }
  EXPECT_EQ(taken->number, 1u);
  EXPECT_EQ(taken->pixels[0], 0);
  taken = mailbox.TakeNewest();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->number, 5u);
  EXPECT_EQ(taken->pixels[0], 5);
}

TEST(FrameMailbox, FramesArriveWholeAndInOrderAcrossThreads) {
  host::FrameMailbox mailbox;
  constexpr std::uint64_t kFrames = 5000;
  std::thread demo([&] {
    for (std::uint64_t n = 1; n <= kFrames; ++n) {
      vga::Frame& frame = mailbox.back();
      frame.number = n;
      frame.pixels.fill(static_cast<std::uint8_t>(n));
      mailbox.Post();
    }
  });
  std::uint64_t last = 0, out_of_order = 0, torn = 0;
  while (last < kFrames && out_of_order == 0 && torn == 0) {
    const vga::Frame* frame = mailbox.TakeNewest();
    if (frame == nullptr) continue;
    if (frame->number <= last) out_of_order = frame->number;
    const auto value = static_cast<std::uint8_t>(frame->number);
    if (!std::all_of(frame->pixels.begin(), frame->pixels.end(),
                     [&](std::uint8_t p) { return p == value; })) {
      torn = frame->number;
    }
    last = frame->number;
  }
  demo.join();
  EXPECT_EQ(out_of_order, 0u);
  EXPECT_EQ(torn, 0u);
  EXPECT_EQ(mailbox.TakeNewest(), nullptr);
}

}  // namespace
