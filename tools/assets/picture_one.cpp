// Picture one: a sunset over the sea. The sky (entries 128..253) is drawn in rings around the
// setting sun, so that turning the band makes the glow swell out of the sun and fall back into
// it; the sea (entries 1..120) is laid out by depth, entry 120 on the horizon and entry 1 at the
// viewer's feet, so that turning it rolls swells toward the shore and a colour fed in at 120
// streams in from the horizon. Sun, mountains, their reflection and the palm stand still
// (entries 121..127, 254, 255); rows 180..199 stay 0 for the message strip.
#include <cstdint>
#include <vector>

#include "assets.h"
#include "formats.h"
#include "pictures_math.h"

namespace {

using pictures::Bayer;
using pictures::kOne;
using pictures::kTurn;

constexpr int kWidth = 320;
constexpr int kPictureRows = 180;  // rows 180..199 belong to the message strip
constexpr int kHorizon = 108;      // first row of sea

// The bands and the still entries.
constexpr int kSeaFirst = 1, kSeaCount = 120;
constexpr int kSkyFirst = 128, kSkyCount = 126;
constexpr std::uint8_t kPalm = 121, kNearHills = 122, kFarHills = 123, kReflection = 124;
constexpr std::uint8_t kSunRim = 125, kSunOuter = 126, kSunInner = 127, kSunCore = 254;
constexpr std::uint8_t kGlint = 255;

constexpr int kSunX = 160, kSunY = 94, kSunRadius = 28;  // radius in columns

struct Canvas {
  std::vector<std::uint8_t> px = std::vector<std::uint8_t>(64000, 0);
  void Put(int x, int y, std::uint8_t c) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kPictureRows) px[kWidth * y + x] = c;
  }
};

Palette6 make_palette() {
  Palette6 p{};
  // The sea: three swells, each a bright crest of reflected gold over a rose and violet trough;
  // mid to bright throughout, since entries 1..10 also colour the scroller's text.
  pictures::CyclicRamp(p, kSeaFirst, kSeaCount,
                       {{0, {63, 52, 26}},
                        {10, {63, 36, 22}},
                        {20, {50, 18, 38}},
                        {30, {60, 34, 30}},
                        {40, {63, 50, 20}},
                        {50, {62, 32, 24}},
                        {60, {46, 16, 42}},
                        {70, {56, 30, 34}},
                        {80, {63, 46, 28}},
                        {90, {60, 28, 30}},
                        {100, {44, 18, 44}},
                        {110, {58, 34, 36}}});
  // The sky: one trip from deep indigo through violet, magenta, red and gold to a pale glow
  // and back, so the rings loop without a seam.
  pictures::CyclicRamp(p, kSkyFirst, kSkyCount,
                       {{0, {10, 4, 26}},
                        {16, {24, 6, 40}},
                        {34, {46, 10, 42}},
                        {50, {62, 26, 24}},
                        {64, {63, 44, 14}},
                        {78, {63, 60, 40}},
                        {92, {62, 40, 22}},
                        {106, {48, 16, 34}},
                        {116, {28, 8, 36}}});
  pictures::SetEntry(p, kPalm, {2, 1, 5});
  pictures::SetEntry(p, kNearHills, {5, 1, 9});
  pictures::SetEntry(p, kFarHills, {11, 3, 17});
  pictures::SetEntry(p, kReflection, {20, 6, 26});
  pictures::SetEntry(p, kSunRim, {63, 40, 16});
  pictures::SetEntry(p, kSunOuter, {63, 50, 26});
  pictures::SetEntry(p, kSunInner, {63, 58, 40});
  pictures::SetEntry(p, kSunCore, {63, 63, 54});
  pictures::SetEntry(p, kGlint, {63, 60, 44});
  return p;
}

// Rings around the sun, flattened toward the horizon and scalloped into soft rays. A ring of the
// palette's trip is 126 / (9 / 16) = 224 pixels wide across the sky: one bright glow on screen
// at a time, swelling by 1.8 pixels a turn.
void draw_sky(Canvas& c) {
  for (int y = 0; y < kHorizon; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::int64_t dx = 16 * (x - kSunX), dy = 16 * (y - kSunY) * 12 / 5;
      const int d = static_cast<int>(pictures::Sqrt(static_cast<std::uint64_t>(dx * dx + dy * dy)));
      const int angle = pictures::Atan2(dy, dx);
      const int ray = 24 * pictures::Sin(angle * 14) / kOne * (d < 1600 ? d : 1600) / 1600;
      const int phase = d * 9 / 16 + ray + Bayer(x, y);
      c.Put(x, y, static_cast<std::uint8_t>(kSkyFirst + (phase / 16) % kSkyCount));
    }
  }
}

// Depth of the sea: entry 120 at the horizon to 1 in the front row, spaced as a perspective
// eased so that the front rows are not a single colour, with swells bending the rows.
void draw_sea(Canvas& c) {
  constexpr int kRows = kPictureRows - kHorizon;
  constexpr int kEase = 40;  // pushes the vanishing point up, spreading the depths more evenly
  // index = a + b / (t + kEase) with index 120 at t = 0 and 1 at t = kRows - 1, in 1/16 units.
  constexpr std::int64_t kNear = kRows - 1 + kEase;
  constexpr std::int64_t b16 = 16 * 119 * kEase * kNear / (kNear - kEase);
  constexpr std::int64_t a16 = 16 * 120 - b16 / kEase;
  for (int t = 0; t < kRows; ++t) {
    const int y = kHorizon + t;
    const int base = static_cast<int>(a16 + b16 / (t + kEase));
    const int wavelength = 6 + t * 3 / 2;  // columns; shorter toward the horizon
    // The swells lift the rows by up to 1 + t / 12 rows; in entries that is the depth gradient
    // times the lift, so near the horizon they also fill in entries that fall between rows.
    const int gradient16 = static_cast<int>(b16 / ((t + kEase) * (t + kEase)));
    const int lift16 = gradient16 * (12 + t) / 12;
    for (int x = 0; x < kWidth; ++x) {
      const int u = (x - kSunX) * kTurn / wavelength;
      const int swell = pictures::Sin(u + t * 9000) + pictures::Sin(u * 7 / 3 - t * 5000) / 2;
      const int phase = base + swell * lift16 * 2 / 3 / kOne + Bayer(x, y) - 8;
      int index = phase / 16;
      if (index < kSeaFirst) index = kSeaFirst;
      if (index > kSeaFirst + kSeaCount - 1) index = kSeaFirst + kSeaCount - 1;
      c.Put(x, y, static_cast<std::uint8_t>(index));
    }
  }
}

void draw_sun(Canvas& c) {
  for (int y = kSunY - kSunRadius; y <= kSunY + kSunRadius; ++y) {
    for (int x = kSunX - kSunRadius; x <= kSunX + kSunRadius; ++x) {
      const int dx = x - kSunX, dy = (y - kSunY) * 6 / 5;
      const int d2 = dx * dx + dy * dy;
      const int r2 = kSunRadius * kSunRadius;
      if (d2 >= r2 - kSunRadius) continue;  // less than the full radius: no lone tip pixels
      std::uint8_t colour = kSunCore;
      if (d2 > r2 * 85 / 100)
        colour = kSunRim;
      else if (d2 > r2 * 60 / 100)
        colour = kSunOuter;
      else if (d2 > r2 * 30 / 100)
        colour = kSunInner;
      c.Put(x, y, colour);
    }
  }
}

// A ridge line by midpoint displacement over 512 columns, of which the first 321 are kept,
// stretched to heights lo..hi above the horizon and lowered toward the middle, where the sun
// goes down between the hills.
std::vector<int> ridge(std::uint32_t seed, int rough, int lo, int hi) {
  pictures::Noise noise(seed);
  std::vector<int> h(513, 0);
  for (int step = 512; step > 1; step /= 2)
    for (int x = step / 2; x < 512; x += step)
      h[x] = (h[x - step / 2] + h[x + step / 2]) / 2 + noise.Range(-rough, rough) * (step + 16);
  h.resize(321);
  int low = h[0], high = h[0];
  for (int v : h) {
    low = v < low ? v : low;
    high = v > high ? v : high;
  }
  for (int x = 0; x <= 320; ++x) {
    const int off = x < 160 ? 160 - x : x - 160;
    const int raw = lo + (h[x] - low) * (hi - lo) / (high - low + 1);
    h[x] = raw * (15 + 85 * off * off / (160 * 160)) / 100;
  }
  return h;
}

void draw_hills(Canvas& c, const std::vector<int>& far, const std::vector<int>& near) {
  for (int x = 0; x < kWidth; ++x) {
    for (int y = kHorizon - far[x]; y < kHorizon; ++y)
      c.Put(x, y, kFarHills);
    for (int y = kHorizon - near[x]; y < kHorizon; ++y)
      c.Put(x, y, kNearHills);
  }
  // The hills mirrored in the sea, a shade lighter, and broken up by the swells.
  for (int t = 0; t < kPictureRows - kHorizon; ++t) {
    const int wobble = (1 + t / 8) * pictures::Sin(t * 14000) / kOne;
    for (int x = 0; x < kWidth; ++x) {
      const int sx = x + wobble;
      if (sx < 0 || sx >= kWidth) continue;
      const auto ragged = [&](int height) {
        return t < height && !(t >= height - 3 && Bayer(x, t) < 4 * (t - height + 4));
      };
      if (ragged(near[sx] * 5 / 8))
        c.Put(x, kHorizon + t, kNearHills);
      else if (ragged(far[sx] * 5 / 8))
        c.Put(x, kHorizon + t, kReflection);
    }
  }
}

// A filled disc of radius r16 at (x16, y16), all in 1/16 pixels.
void disc(Canvas& c, int x16, int y16, int r16, std::uint8_t colour) {
  for (int y = (y16 - r16) / 16 - 1; y <= (y16 + r16) / 16 + 1; ++y)
    for (int x = (x16 - r16) / 16 - 1; x <= (x16 + r16) / 16 + 1; ++x) {
      const int dx = 16 * x + 8 - x16, dy = 16 * y + 8 - y16;
      if (dx * dx + dy * dy <= r16 * r16) c.Put(x, y, colour);
    }
}

struct Point {
  int x, y;  // 1/16 pixels
};

// A quadratic curve from a toward e, pulled toward b, stamped with discs whose radius goes from
// r0 to r1 (1/16 pixels).
void stroke(Canvas& c, Point a, Point b, Point e, int r0, int r1, std::uint8_t colour) {
  constexpr int kSteps = 96;
  for (int i = 0; i <= kSteps; ++i) {
    const int u = kSteps - i;
    const int x = (a.x * u * u + 2 * b.x * u * i + e.x * i * i) / (kSteps * kSteps);
    const int y = (a.y * u * u + 2 * b.y * u * i + e.y * i * i) / (kSteps * kSteps);
    disc(c, x, y, r0 + (r1 - r0) * i / kSteps, colour);
  }
}

// A palm leaning out over the water from a rocky spit on the left.
void draw_palm(Canvas& c) {
  pictures::Noise noise(0xFA1Au);
  // The spit: a bumpy rise from the front row, falling off toward the middle of the bay.
  for (int x = 0; x < 150; ++x) {
    const int top = 150 + x * x / 600 + noise.Range(0, 2) + pictures::Sin(x * 1500) * 3 / kOne;
    for (int y = top; y < kPictureRows; ++y)
      c.Put(x, y, kPalm);
  }
  const Point crown{16 * 92, 16 * 52};
  stroke(c, {16 * 46, 16 * 172}, {16 * 36, 16 * 100}, crown, 16 * 4, 16 * 2, kPalm);
  // Fronds: (end x, end y, bend x, bend y) from the crown, in pixels.
  static constexpr int kFronds[][4] = {{-44, 26, -24, -14}, {-30, 44, -22, 0}, {-6, 48, -12, 6},
                                       {26, 44, 16, -4},    {50, 22, 30, -16}, {40, -6, 20, -22},
                                       {-34, -2, -18, -20}, {18, -14, 4, -22}};
  for (int i = 0; i < 3; ++i)
    disc(c, crown.x - 16 * 3 + 16 * 3 * i, crown.y + 16 * 4 + (i == 1 ? 16 * 2 : 0), 16 * 2 + 8,
         kPalm);
  for (const auto& f : kFronds) {
    const Point end{crown.x + 16 * f[0], crown.y + 16 * f[1]};
    const Point bend{crown.x + 16 * f[2], crown.y + 16 * f[3]};
    stroke(c, crown, bend, end, 24, 6, kPalm);
    // Leaflets hang from the spine on both sides, shorter toward the tip.
    constexpr int kLeaflets = 14;
    for (int i = 1; i < kLeaflets; ++i) {
      const int u = kLeaflets - i;
      const Point at{
          (crown.x * u * u + 2 * bend.x * u * i + end.x * i * i) / (kLeaflets * kLeaflets),
          (crown.y * u * u + 2 * bend.y * u * i + end.y * i * i) / (kLeaflets * kLeaflets)};
      const int length = 16 * (12 - i * 10 / kLeaflets);
      for (int side = -1; side <= 1; side += 2) {
        const Point tip{at.x + side * length / 2, at.y + length};
        stroke(c, at, {at.x + side * length / 2, at.y + length / 4}, tip, 10, 4, kPalm);
      }
    }
  }
}

// Gulls far out over the bay: two wing arcs each, (x, y, span) in pixels.
void draw_gulls(Canvas& c) {
  static constexpr int kGulls[][3] = {{214, 38, 6}, {232, 46, 5}, {200, 54, 4}, {246, 30, 4}};
  for (const auto& g : kGulls) {
    const Point body{16 * g[0], 16 * g[1]};
    for (int side = -1; side <= 1; side += 2) {
      const Point tip{body.x + side * 16 * g[2], body.y - 16 * g[2] / 3};
      const Point lift{body.x + side * 16 * g[2] / 3, body.y - 16 * g[2]};
      stroke(c, body, lift, tip, 8, 6, kPalm);
    }
  }
}

// The sun's broken path of light across the swells.
void draw_glitter(Canvas& c) {
  pictures::Noise noise(0x511Du);
  for (int t = 1; t < kPictureRows - kHorizon; ++t) {
    const int half = 10 + t / 2;
    for (int n = 0; n < 2 + t / 10; ++n) {
      const int off = noise.Range(-half, half);
      const int length = 2 + noise.Range(0, 2 + t / 12);
      if (noise.Range(0, half) < (off < 0 ? -off : off)) continue;
      for (int x = kSunX + off - length / 2; x <= kSunX + off + length / 2; ++x)
        c.Put(x, kHorizon + t, n % 3 == 0 ? kGlint : kSunRim);
    }
  }
}

}  // namespace

Bytes MakePictureOne() {
  Canvas c;
  draw_sky(c);
  draw_sun(c);
  const std::vector<int> far = ridge(0x51A7E5u, 9, 14, 46);
  const std::vector<int> near = ridge(0x0C0A57u, 5, 4, 24);
  draw_sea(c);
  draw_hills(c, far, near);  // after the sea, which the reflections lie on
  draw_glitter(c);
  draw_palm(c);
  draw_gulls(c);
  return EncodePicture(c.px, make_palette());
}
