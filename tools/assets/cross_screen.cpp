// The crossfade's raw screen: two pictures in one, a moonlit lake (the first look) and a sunrise
// over a glowing grid (the second), each painted as intensities, dithered to its levels and
// packed into one index per pixel (cross_layout.h). A frame in the fire ramp's colours 1 to 10
// runs round the picture so the ramp chases along it. Rows 180 to 199 and column 319, which the
// message strip and the border leave showing, stay colour 0.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "assets.h"
#include "cross_draw.h"
#include "cross_layout.h"

namespace {

using namespace cross_draw;

constexpr int kW = 319;  // columns 0..318; column 319 stays 0
constexpr int kH = 180;  // rows 0..179; the strip covers the rest

struct Canvas {
  std::vector<int> v = std::vector<int>(kW * kH, 0);
  int& at(int x, int y) { return v[static_cast<std::size_t>(y) * kW + x]; }
  int get(int x, int y) const {
    return v[static_cast<std::size_t>(Clamp(y, 0, kH - 1)) * kW + Clamp(x, 0, kW - 1)];
  }
};

// ---- The first look: a moonlit lake among mountains -----------------------------------------

// A height-field landscape seen from a camera over the water (water level 0), drawn column by
// column from near to far; the lake mirrors the same landscape seen from a camera as far below
// the water.
constexpr int kSkyline = 96;  // the horizon's row
constexpr int kEye = 42;      // the camera's height over the water
constexpr int kFocal = 150;
constexpr int kFar = 2600;
constexpr int kMoonX = 226, kMoonY = 30, kMoonR = 18;

int moon_glow(int x, int y, int strength) {
  const int dx = x - kMoonX, dy = y - kMoonY;
  const int r2 = 4 * kMoonR * kMoonR;
  return static_cast<int>(static_cast<std::int64_t>(strength) * r2 / (dx * dx + dy * dy + r2));
}

void paint_night_sky(Canvas& c) {
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int up = std::min(y, kSkyline);
      c.at(x, y) = 200 + 1500 * up * up / (kSkyline * kSkyline) + moon_glow(x, y, 2300);
    }
  }
  Rng rng(0x5EED0A11u);
  for (int i = 0; i < 240; ++i) {
    const int x = rng.Range(2, kW - 3), y = rng.Range(2, 80);
    const int dx = x - kMoonX, dy = y - kMoonY;
    const int bright = rng.Range(1800, 3600);
    if (dx * dx + dy * dy < 34 * 34) continue;
    c.at(x, y) = std::max(c.at(x, y), bright);
    if (rng.Below(9) == 0) {
      for (int d = -1; d <= 1; d += 2) {
        c.at(x + d, y) = std::max(c.at(x + d, y), bright * 2 / 3);
        c.at(x, y + d) = std::max(c.at(x, y + d), bright * 2 / 3);
      }
    }
  }
  // The moon: a lit disc with darker seas, brightest toward the upper right.
  for (int y = kMoonY - kMoonR; y <= kMoonY + kMoonR; ++y) {
    for (int x = kMoonX - kMoonR; x <= kMoonX + kMoonR; ++x) {
      const int dx = x - kMoonX, dy = y - kMoonY, r2 = kMoonR * kMoonR;
      const int d2 = dx * dx + dy * dy;
      if (d2 > r2) continue;
      const int limb = ISqrt(static_cast<std::int64_t>(r2 - d2) * kFull * kFull / r2);
      const int seas = Fractal(x, y, 14, 14, 3, 0x3001u);
      int v = 3000 + 900 * limb / kFull + (dx - dy) * 8;
      if (seas > 2300) v -= (seas - 2300) / 2;
      if (d2 > r2 - 2 * kMoonR) v = (v + c.at(x, y)) / 2;
      c.at(x, y) = v;
    }
  }
  // Streaks of cloud, silver where the moon lights them.
  for (int y = 14; y < 90; ++y) {
    const int band = kFull - Clamp(std::abs(y - 52) * 110, 0, kFull);
    for (int x = 0; x < kW; ++x) {
      const int n = Fractal(x + y / 2, y, 120, 16, 3, 0xC10D5u) * band / kFull;
      const int density = Clamp((n - 1900) * 5, 0, kFull);
      if (density == 0) continue;
      const int lit = 700 + moon_glow(x, y, 3000) + (n - 1900);
      c.at(x, y) = Mix(c.at(x, y), lit, density * 3 / 4);
    }
  }
}

// Height over the water at a point of the ground: a lake in front, a range behind, banks at
// the sides; 0 or less is water.
int terrain(int wx, int wz) {
  const int n = Fractal(wx + 5000, wz + 5000, 560, 420, 4, 0x7E44A1u);
  int peak = kFull - 2 * std::abs(n - kFull / 2);
  peak = peak * (peak + kFull) / (2 * kFull);
  const int back = Clamp((wz - 700) * kFull / 900, 0, kFull);
  const int tall = 150 + Fractal(wx + 9000, 0, 900, 1, 2, 0x7A11u) * 560 / kFull;
  const int side = Clamp((std::abs(wx) - 120 - wz / 3) * kFull / 420, 0, kFull * 3 / 4);
  const int mass = std::max(back, side);
  const int bumps = Fractal(wx, wz, 40, 40, 2, 0xB0B5u) - kFull / 2;
  return (50 + peak * tall / kFull) * mass / kFull - 40 + bumps / 200;
}

// Draws one column of the landscape seen from height eye: every row not yet drawn between a
// ground point's top and its foot (the bottom of the screen, or for the mirror camera the
// point's waterline) takes the point's shade. Water points are drawn only by the upper camera,
// as a marker the lake pass fills in.
constexpr int kWaterMark = -1;

void voxel_column(Canvas& c, std::vector<int>& depth, int x, int eye) {
  const bool mirror = eye < 0;
  for (int z = 24; z < kFar; z += 1 + z / 80) {
    const int wx = (x - kW / 2) * z / kFocal;
    const int h = terrain(wx, z);
    if (h <= 0 && mirror) continue;
    const int top = kSkyline + (eye - std::max(h, 0)) * kFocal / z;
    const int foot = mirror ? kSkyline + eye * kFocal / z : kH;
    if (top >= kH || foot <= 0) continue;
    int shade = kWaterMark;
    if (h > 0) {
      const int hx = terrain(wx + 6, z) - terrain(wx - 6, z);
      const int hz = terrain(wx, z + 10) - terrain(wx, z - 10);
      // The moon stands to the right behind the range: faces turned right and away catch it.
      shade = 1000 - hx * 26 - hz * 12;
      const int snow = 250 + Fractal(wx, z, 30, 30, 2, 0x5A0Du) / 40;
      if (h > snow) shade += 900 + (h - snow) * 8;
      shade = Clamp(shade, 80, 3300);
      shade = Mix(shade, 1700, Clamp((z - 300) * kFull / (kFar + 400), 0, kFull));
    }
    for (int y = std::max(top, 0); y < std::min(foot, kH); ++y) {
      if (depth[y] != 0) continue;
      depth[y] = h > 0 ? z : -z;
      c.at(x, y) = shade;
    }
  }
}

void paint_lake(Canvas& c, const Canvas& sky) {
  Canvas mirror = sky;
  for (int x = 0; x < kW; ++x) {
    std::vector<int> depth(kH, 0), mirror_depth(kH, 0);
    voxel_column(c, depth, x, kEye);
    voxel_column(mirror, mirror_depth, x, -kEye);
    // Moonlit rims where a ridge stands against something farther or the sky.
    for (int y = 1; y < kH; ++y) {
      const int z = depth[y], above = depth[y - 1];
      if (z <= 0 || (above > 0 && above * 4 < z * 5)) continue;
      c.at(x, y) += 900;
      if (y + 1 < kH && depth[y + 1] == z) c.at(x, y + 1) += 400;
    }
  }
  for (int y = kSkyline; y < kH; ++y) {
    const int depth = y - kSkyline;
    const int amp = 1 + depth / 9;
    for (int x = 0; x < kW; ++x) {
      if (c.at(x, y) != kWaterMark) continue;
      const int wave = amp * Sin(x * 5 + y * 83 + (y * y * 7) % 211) / kOne;
      int v = mirror.get(x + wave, 2 * kSkyline - y) * 58 / 100 + 90;
      // The moon's path: broken ripples widening toward the shore.
      const int half_width = 5 + depth * 7 / 10;
      const int off = std::abs(x - kMoonX + wave);
      if (off < half_width) {
        const int ripple = ValueNoise(x, y, 7 + depth / 5, 1 + depth / 30, 0x9A7Bu);
        const int fall = kFull - off * kFull / half_width;
        v += Clamp((ripple - 1900) * 3, 0, kFull) * fall / kFull * 2 / 3;
      }
      c.at(x, y) = v;
    }
  }
}

void paint_pine(Canvas& c, int x0, int foot, int height) {
  const int tiers = 5, tier_len = height / tiers;
  for (int y = foot - height; y <= foot; ++y) {
    const int t = y - (foot - height);
    const int half = (t / 3 + t % tier_len) * 3 / 5 + 1;
    for (int x = x0 - half; x <= x0 + half; ++x)
      if (x >= 0 && x < kW && y >= 0 && y < kH) c.at(x, y) = 0;
  }
}

void paint_shore(Canvas& c) {
  for (int x = 0; x < 120; ++x) {
    const int top = 160 + ValueNoise(x, 0, 24, 1, 0x5407u) * 8 / kFull + x * x / 700;
    for (int y = top; y < kH; ++y)
      c.at(x, y) = y == top ? 380 : 40;
  }
  paint_pine(c, 22, 164, 44);
  paint_pine(c, 42, 165, 30);
  paint_pine(c, 60, 169, 20);
}

Canvas night() {
  Canvas c;
  paint_night_sky(c);
  const Canvas sky = c;
  paint_lake(c, sky);
  paint_shore(c);
  return c;
}

// ---- The second look: a sunrise over a glowing grid ------------------------------------------

constexpr int kHorizon = 112;
constexpr int kSunX = 159, kSunR = 46;

int dawn_sky(int x, int y) {
  const int dx = x - kSunX, dy = kHorizon - y;
  const int d2 = dx * dx + dy * dy;
  int v = 240 + 1800 * y * y / (kHorizon * kHorizon);
  const int glow_r2 = 4 * kSunR * kSunR;
  v += static_cast<int>(1300LL * glow_r2 / (d2 + glow_r2));
  // Rays: soft wedges round the sun, fading with distance.
  const int ray = Sin(Atan2(dy, dx) * 18);
  const int fade = kFull * kSunR * 2 / (ISqrt(d2) + kSunR * 2);
  return v + ray * 480 / kOne * fade / kFull;
}

void paint_dawn_sky(Canvas& c) {
  for (int y = 0; y < kHorizon; ++y) {
    for (int x = 0; x < kW; ++x) {
      int v = dawn_sky(x, y);
      const int dx = x - kSunX, dy = kHorizon - y;
      if (dx * dx + dy * dy <= kSunR * kSunR) {
        // The disc, white-gold above and deepening toward the horizon, cut by slits that widen
        // as they go down.
        const int from = y - (kHorizon - 32);
        const bool slit = from >= 0 && from % 7 < 1 + from / 8;
        const int disc = kFull - (y - (kHorizon - kSunR)) * 900 / kSunR;
        v = slit ? v * 3 / 4 : disc;
      }
      c.at(x, y) = v;
    }
  }
  // Long thin clouds, dark against the light, their undersides lit by the sun.
  auto density = [](int x, int y) {
    if (y < 14 || y >= kHorizon - 6) return 0;
    const int n = Fractal(x, y, 130, 9, 3, 0xC0FFEEu);
    const int edge = Clamp((kHorizon - 6 - y) * 300, 0, kFull);
    return Clamp((n - 2400) * 9, 0, kFull) * edge / kFull;
  };
  for (int y = 0; y < kHorizon; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int d = density(x, y);
      if (d == 0) continue;
      const int under = Clamp(d - density(x, y + 2), 0, kFull);
      const int dx = x - kSunX, dy = kHorizon - y;
      const int near = static_cast<int>(kFull * 1LL * kSunR * kSunR * 6 /
                                        (dx * dx + dy * dy + kSunR * kSunR * 6));
      const int cloud = 420 + y * 6 + under * (1200 + 2200 * near / kFull) / kFull;
      c.at(x, y) = Mix(c.at(x, y), cloud, d);
    }
  }
}

void paint_grid(Canvas& c) {
  for (int y = kHorizon; y < kH; ++y) {
    const int dist = y - kHorizon + 1;  // rows below the horizon, 1 at the horizon
    const int near = Clamp(dist * kFull / (kH - kHorizon), 0, kFull);
    // Lines across the floor lie at whole depths 220 / dist; lines along it meet at the sun.
    const int depth = 220 * 256 / dist;
    const int across = std::min(depth % 256, 256 - depth % 256);
    const int across_px = across * dist * dist / 220;  // in 1/256 pixel
    const int across_fade = Clamp((dist * dist - 420) * kFull / 700, 0, kFull);
    const int width = 170 + dist * 4;
    const int across_line = Clamp(256 - across_px * 256 / width, 0, 256) * across_fade / kFull;
    const int haze = Clamp(kFull - dist * kFull / 22, 0, kFull);
    for (int x = 0; x < kW; ++x) {
      int v = 330 + 700 * haze / kFull + 1500 * haze / kFull * haze / kFull;
      // The sun's broken reflection.
      const int off = std::abs(x - kSunX);
      const int half_width = kSunR - dist / 3;
      if (off < half_width) {
        const int ripple = ValueNoise(x, y, 10 + dist / 6, 1 + dist / 25, 0x5A1u);
        v += Clamp((ripple - 1800) * 3, 0, 2800) * (half_width - off) / half_width;
      }
      const int lateral = (x - kSunX) * 220 * 256 / (dist * 80);
      const int frac = ((lateral % 256) + 256) % 256;
      const int along_px = std::min(frac, 256 - frac) * dist * 80 / 220;
      const int along_fade = Clamp((dist - 11) * kFull / 16, 0, kFull);
      const int along_line = Clamp(256 - along_px * 256 / width, 0, 256) * along_fade / kFull;
      const int line = std::max(across_line, along_line);
      v += (1900 + 1400 * near / kFull) * line / 256;
      c.at(x, y) = v;
    }
  }
}

Canvas dawn() {
  Canvas c;
  paint_dawn_sky(c);
  paint_grid(c);
  return c;
}

// ---- The frame ---------------------------------------------------------------------------------

constexpr int kFrame = 5;

// The fire colour 1..10 of a frame pixel, -1 on the black line inside the frame and 0 within
// the picture. Colours step along the
// frame's centre line in a whole number of cycles, so the chase has no seam, and lean with the
// depth into the frame, so each flame is a chevron.
int frame_colour(int x, int y) {
  const int d = std::min(std::min(x, kW - 1 - x), std::min(y, kH - 1 - y));
  if (d >= kFrame + 1) return 0;
  if (d == kFrame) return -1;  // the black gap between frame and picture
  const int c0 = kFrame / 2, w = kW - 1 - 2 * c0, h = kH - 1 - 2 * c0;
  int p;
  if (d == y)
    p = x - c0;
  else if (d == kW - 1 - x)
    p = w + (y - c0);
  else if (d == kH - 1 - y)
    p = w + h + (kW - 1 - c0 - x);
  else
    p = 2 * w + h + (kH - 1 - c0 - y);
  const int perimeter = 2 * (w + h), cycles = 40;
  const int step = (Clamp(p, 0, perimeter) * 10 * cycles / perimeter + d) % 10;
  return 1 + step;
}

}  // namespace

Bytes MakeCrossScreen() {
  const Canvas a = night(), b = dawn();
  Bytes screen(64000, 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int fire = frame_colour(x, y);
      int index = 0;
      if (fire > 0) {
        index = fire;
      } else if (fire == 0) {
        index = cross_layout::Index(Dither(a.get(x, y), x, y, cross_layout::kLevelsA),
                                    Dither(b.get(x, y), x, y, cross_layout::kLevelsB));
      }
      screen[static_cast<std::size_t>(y) * 320 + x] = static_cast<std::uint8_t>(index);
    }
  }
  return screen;
}
