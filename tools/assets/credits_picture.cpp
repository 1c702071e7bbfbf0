// The credits picture: a stormy night over mountains, with a dark panel down the middle where
// the credit lines rise. The sky behind clouds and peaks is colour 0, so it whitens when the
// strongest lightning lights entry 0; the bolts are drawn in 201 (core) to 204 (outer glow),
// black until the roll lights them, and only over the sky, so that they never show as dark
// cracks. Entries 6 to 15 are the credit lines' ramp and appear nowhere in the picture.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "assets.h"
#include "cross_draw.h"
#include "formats.h"

namespace {

using namespace cross_draw;

constexpr int kW = 320, kH = 200;

// The palette's ranges.
constexpr int kSky = 0;
constexpr int kPanel = 1;
constexpr int kFrameLight = 2, kFrameMid = 3, kFrameDark = 4, kRivet = 5;
constexpr int kRivetLight = 105, kRivetDark = 106;
constexpr int kTextFirst = 6, kTextLast = 15;
constexpr int kCloud = 16, kCloudLevels = 32;
constexpr int kRock = 48, kRockLevels = 32;
constexpr int kGround = 80, kGroundLevels = 16;
constexpr int kRain = 96, kRainLevels = 8;
constexpr int kWindow = 104;
constexpr int kBoltCore = 201, kBoltLevels = 4;

// The rising column, and the panel round it: six columns of margin left of the lines (which
// start at the column's left edge) and as wide again on the right, centred on the screen, in a
// bevelled frame with a rivet every 25 rows.
constexpr int kColumnLeft = 95, kColumnRight = 224;
constexpr int kPanelLeft = kColumnLeft - 6, kPanelRight = kColumnRight + 6;
constexpr int kFrameWidth = 5;
constexpr int kRivetEvery = 25, kFirstRivet = 12;

using Rgb = std::array<int, 3>;

void ramp(Palette6& p, int first, int count, Rgb from, Rgb to) {
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c)
      p[3 * (first + i) + c] =
          static_cast<std::uint8_t>(from[c] + (to[c] - from[c]) * i / (count - 1));
}

void set(Palette6& p, int i, Rgb rgb) {
  for (int c = 0; c < 3; ++c)
    p[3 * i + c] = static_cast<std::uint8_t>(rgb[c]);
}

Palette6 palette() {
  Palette6 p{};
  set(p, kPanel, {3, 3, 9});
  set(p, kFrameLight, {26, 28, 42});
  set(p, kFrameMid, {14, 15, 28});
  set(p, kFrameDark, {6, 6, 15});
  set(p, kRivet, {44, 34, 14});
  set(p, kRivetLight, {63, 54, 30});
  set(p, kRivetDark, {22, 16, 6});
  // The credit lines: white-gold at the top of a cell to deep orange at its foot.
  static constexpr Rgb kText[] = {{63, 63, 52}, {63, 60, 42}, {63, 56, 32}, {63, 51, 24},
                                  {63, 45, 17}, {62, 39, 11}, {60, 32, 6},  {56, 25, 3},
                                  {50, 18, 1},  {42, 12, 0}};
  for (int i = kTextFirst; i <= kTextLast; ++i)
    set(p, i, kText[i - kTextFirst]);
  ramp(p, kCloud, kCloudLevels, {3, 3, 7}, {30, 29, 40});
  ramp(p, kRock, kRockLevels, {1, 1, 4}, {20, 20, 30});
  ramp(p, kGround, kGroundLevels, {1, 1, 2}, {9, 10, 14});
  ramp(p, kRain, kRainLevels, {7, 8, 14}, {20, 22, 32});
  set(p, kWindow, {50, 36, 10});
  // The lightning as it looks when lit; the roll keeps these black until then.
  set(p, kBoltCore, {63, 63, 63});
  set(p, kBoltCore + 1, {31, 31, 63});
  set(p, kBoltCore + 2, {0, 0, 63});
  set(p, kBoltCore + 3, {0, 0, 31});
  return p;
}

struct Picture {
  std::vector<std::uint8_t> px = std::vector<std::uint8_t>(kW * kH, kSky);
  std::uint8_t& at(int x, int y) { return px[static_cast<std::size_t>(y) * kW + x]; }
  std::uint8_t get(int x, int y) const { return px[static_cast<std::size_t>(y) * kW + x]; }
};

// Storm clouds: thick at the top, ragged underneath, shaded as if lit from above left.
int cloud_density(int x, int y) {
  const int n = Fractal(x, y, 72, 30, 5, 0x570Au);
  const int base = 24 + Fractal(x, 0, 60, 1, 3, 0xBA5Eu) * 36 / kFull;
  const int fall = Clamp((base - y) * kFull / 60, -kFull, kFull);
  const int fringe = Fractal(x, y, 22, 9, 3, 0xF71Eu) - kFull / 2;
  return Clamp((n - 1800) * 2 + fall + fringe * 2, 0, kFull);
}

void paint_clouds(Picture& p) {
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int d = cloud_density(x, y);
      if (d < 180) continue;
      const int relief = cloud_density(x - 3, y - 3) - cloud_density(x + 2, y + 2);
      const int v = 700 + Clamp(d, 0, 2600) / 3 + relief - y * 8;
      p.at(x, y) = static_cast<std::uint8_t>(kCloud + Dither(v, x, y, kCloudLevels));
    }
  }
}

int ridge(int x, int base, int height, int cell, std::uint32_t seed) {
  const int n = Fractal(x, 0, cell, 1, 5, seed);
  const int peak = kFull - 2 * std::abs(n - kFull / 2);
  return base - height * (peak * peak / kFull) / kFull;
}

void paint_mountains(Picture& p) {
  struct Range {
    int base, height, cell;
    std::uint32_t seed;
    int tone;
  };
  static constexpr Range kRanges[] = {
      {170, 84, 110, 0x6A11u, 2300},
      {190, 46, 70, 0x4E7u, 1100},
  };
  for (const Range& r : kRanges) {
    for (int x = 0; x < kW; ++x) {
      const int top = ridge(x, r.base, r.height, r.cell, r.seed);
      for (int y = std::max(top, 0); y < kH; ++y) {
        // Spurs run down and out from each peak: a face takes the slope of the ridge where a
        // diagonal through it meets the top, lit from the left.
        const int t = y - top, sx = x + t / 2;
        const int slope = ridge(sx + 2, r.base, r.height, r.cell, r.seed) -
                          ridge(sx - 2, r.base, r.height, r.cell, r.seed);
        const int crag = Fractal(x, y, 10, 16, 2, r.seed + 3) - kFull / 2;
        int v = r.tone - t * 24 + crag / 3 + Clamp(slope * 70, -900, 900);
        if (t < 2) v += 1000 - t * 400;
        p.at(x, y) = static_cast<std::uint8_t>(kRock + Dither(v, x, y, kRockLevels));
      }
    }
  }
  // The foreground: a dark hillside along the bottom.
  for (int x = 0; x < kW; ++x) {
    const int top = 190 + ValueNoise(x, 0, 40, 1, 0x6120u) * 6 / kFull;
    for (int y = top; y < kH; ++y) {
      const int v = 1400 - (y - top) * 120 + (y == top ? 1200 : 0);
      p.at(x, y) = static_cast<std::uint8_t>(kGround + Dither(v, x, y, kGroundLevels));
    }
  }
}

// A ruined watchtower on the right-hand range, one window still lit.
void paint_tower(Picture& p) {
  constexpr int kX = 242, kWidth = 9;
  int foot = 0;
  for (int x = kX; x < kX + kWidth; ++x)
    foot = std::max(foot, ridge(x, 170, 84, 110, 0x6A11u));
  const int top = foot - 26;
  for (int y = top - 3; y <= foot + 1; ++y) {
    for (int x = kX - 1; x <= kX + kWidth; ++x) {
      const bool crown = y < top && (x - kX + 1) % 3 == 1;  // battlements
      const bool wall = y >= top && x >= kX && x < kX + kWidth;
      if (!crown && !wall) continue;
      p.at(x, y) = static_cast<std::uint8_t>(kRock + (x == kX ? 12 : 5));
    }
  }
  for (int y = top + 7; y < top + 11; ++y)
    for (int x = kX + 3; x < kX + 5; ++x)
      p.at(x, y) = kWindow;
}

void paint_rain(Picture& p) {
  Rng rng(0x4A1Du);
  for (int i = 0; i < 700; ++i) {
    const int x = rng.Range(0, kW - 1), y = rng.Range(30, 190), len = rng.Range(3, 7);
    const int level = rng.Below(kRainLevels);
    for (int k = 0; k < len; ++k) {
      const int px = x - k / 2, py = y + k;
      if (px < 0 || py >= kH) break;
      // Rain shows against the open sky only.
      if (p.get(px, py) == kSky) p.at(px, py) = static_cast<std::uint8_t>(kRain + level);
    }
  }
}

struct Point {
  int x, y;
};

// A forked bolt from a, jagged by midpoint displacement, with branches thinner than the trunk.
void bolt_path(std::vector<std::vector<Point>>& paths, Point a, Point b, int rough, int depth,
               Rng& rng) {
  std::vector<Point> line = {a, b};
  for (int pass = 0; pass < 6; ++pass) {
    std::vector<Point> finer;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const Point p = line[i], q = line[i + 1];
      const int spread = rough >> pass;
      finer.push_back(p);
      finer.push_back({(p.x + q.x) / 2 + rng.Range(-spread, spread), (p.y + q.y) / 2});
    }
    finer.push_back(line.back());
    line = finer;
  }
  paths.push_back(line);
  if (depth == 0) return;
  const int forks = 2 + rng.Below(2);
  for (int f = 0; f < forks; ++f) {
    const Point from = line[static_cast<std::size_t>(rng.Range(8, 40))];
    const int dir = rng.Below(2) == 0 ? -1 : 1;
    const Point to = {from.x + dir * rng.Range(14, 30), from.y + rng.Range(18, 40)};
    bolt_path(paths, from, to, rough / 2, depth - 1, rng);
  }
}

void paint_bolts(Picture& p) {
  struct Bolt {
    Point from, to;
    int rough;
    std::uint32_t seed;
    int min_x, max_x;
  };
  static constexpr Bolt kBolts[] = {
      {{52, 30}, {36, 130}, 16, 0xB017u, 2, kPanelLeft - kFrameWidth - 3},
      {{250, 28}, {282, 128}, 18, 0xF0124u, kPanelRight + kFrameWidth + 3, kW - 3},
      {{304, 40}, {310, 100}, 6, 0x5EAu, kPanelRight + kFrameWidth + 3, kW - 3},
  };
  std::vector<int> dist(kW * kH, 99);
  for (std::size_t b = 0; b < std::size(kBolts); ++b) {
    const Bolt& bolt = kBolts[b];
    Rng rng(bolt.seed);
    std::vector<std::vector<Point>> paths;
    bolt_path(paths, bolt.from, bolt.to, bolt.rough, b == 2 ? 0 : 2, rng);
    for (std::size_t k = 0; k < paths.size(); ++k) {
      // The trunk glows four pixels out; branches glow two, a step dimmer.
      const bool trunk = k == 0;
      const int glow = trunk ? 4 : 2;
      const std::vector<Point>& line = paths[k];
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Point a = line[i], c = line[i + 1];
        const int steps = std::max(std::abs(c.x - a.x), std::abs(c.y - a.y)) + 1;
        for (int s = 0; s <= steps; ++s) {
          const int x = a.x + (c.x - a.x) * s / steps, y = a.y + (c.y - a.y) * s / steps;
          for (int dy = -glow; dy <= glow; ++dy) {
            for (int dx = -glow; dx <= glow; ++dx) {
              const int gx = x + dx, gy = y + dy;
              if (gx < bolt.min_x || gx > bolt.max_x || gy < 0 || gy >= kH) continue;
              const int d = ISqrt(dx * dx + dy * dy);
              if (d > glow) continue;
              int& slot = dist[static_cast<std::size_t>(gy) * kW + gx];
              slot = std::min(slot, trunk || d == 0 ? d : d + 1);
            }
          }
        }
      }
    }
  }
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int d = dist[static_cast<std::size_t>(y) * kW + x];
      if (d > 4) continue;
      const std::uint8_t here = p.get(x, y);
      if (here != kSky && (here < kRain || here >= kRain + kRainLevels)) continue;
      p.at(x, y) = static_cast<std::uint8_t>(kBoltCore + std::min(d, kBoltLevels - 1));
    }
  }
}

void paint_panel(Picture& p) {
  // Bevelled bars either side, lit from the left.
  static constexpr std::uint8_t kBar[kFrameWidth] = {kFrameDark, kFrameLight, kFrameMid, kFrameMid,
                                                     kFrameDark};
  for (int y = 0; y < kH; ++y) {
    for (int x = kPanelLeft; x <= kPanelRight; ++x)
      p.at(x, y) = kPanel;
    for (int i = 0; i < kFrameWidth; ++i) {
      p.at(kPanelLeft - kFrameWidth + i, y) = kBar[i];
      p.at(kPanelRight + 1 + i, y) = kBar[i];
    }
  }
  // Round brass rivets down the middle of each bar, lit from the top left like the bevel.
  static constexpr char kRivetArt[3][4] = {".L.", "LRD", ".D."};
  for (int y = kFirstRivet; y < kH - 1; y += kRivetEvery) {
    for (int bar_x : {kPanelLeft - kFrameWidth, kPanelRight + 1}) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const char c = kRivetArt[dy + 1][dx + 1];
          if (c == '.') continue;
          p.at(bar_x + kFrameWidth / 2 + dx, y + dy) =
              static_cast<std::uint8_t>(c == 'L'   ? kRivetLight
                                        : c == 'R' ? kRivet
                                                   : kRivetDark);
        }
      }
    }
  }
}

}  // namespace

Bytes MakeCreditsPicture() {
  Picture p;
  paint_clouds(p);
  paint_mountains(p);
  paint_tower(p);
  paint_rain(p);
  paint_bolts(p);
  paint_panel(p);
  return EncodePicture(p.px, palette());
}
