// The logo, mirran.005: the demo's name as a bold, rounded logotype with a short drop shadow,
// 249 x 29 pixels, drawn at column 35 so that it sits centred on the screen. The face's colours
// are entries 1 to 254 of the logo palette laid along a diagonal, one entry lower a pixel to the
// right or down: as the scenes turn those entries down, colour flows through the letters from
// the top left to the bottom right. The shadow is entry 255, which those scenes never turn,
// so the letters keep a steady edge; colour 0 is transparent.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets.h"
#include "formats.h"
#include "logo_colours.h"

namespace {

constexpr int kWidth = 249, kHeight = 29;
constexpr int kShadowDepth = 2;
// The face stands on rows 0 to 25; only the tail of the Q dips one row lower.
constexpr double kFace = kHeight - kShadowDepth - 1;
constexpr int kFaceRows = kHeight - kShadowDepth;
constexpr double kStem = 6;  // upright strokes
constexpr double kBar = 5;   // crossing strokes
constexpr double kMid = (kFace - kBar) / 2;
constexpr double kRound = 9;  // outer corners of the bowls
constexpr double kInner = 3;  // inner corners of the bowls
constexpr double kLetterGap = 3;

struct Point {
  double x, y;
};

struct Corners {
  double top_left = 0, top_right = 0, bottom_right = 0, bottom_left = 0;
};

// The box x0..x1, y0..y1, its corners rounded with the given radii.
bool in_box(Point p, double x0, double y0, double x1, double y1, Corners c = {}) {
  if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) return false;
  const bool left = p.x < (x0 + x1) / 2, top = p.y < (y0 + y1) / 2;
  const double r =
      top ? (left ? c.top_left : c.top_right) : (left ? c.bottom_left : c.bottom_right);
  const double cx = left ? x0 + r : x1 - r, cy = top ? y0 + r : y1 - r;
  const double dx = left ? std::min(0.0, p.x - cx) : std::max(0.0, p.x - cx);
  const double dy = top ? std::min(0.0, p.y - cy) : std::max(0.0, p.y - cy);
  return dx * dx + dy * dy <= r * r;
}

// A slanted stroke from row y0 to row y1, its centre moving from x_top to x_bottom, as wide on
// every row.
bool in_slant(Point p, double y0, double x_top, double y1, double x_bottom, double wide) {
  if (p.y < y0 || p.y > y1) return false;
  const double centre = x_top + (x_bottom - x_top) * (p.y - y0) / (y1 - y0);
  return std::abs(p.x - centre) <= wide / 2;
}

bool ring(Point p, double w) {
  constexpr Corners outer = {kRound, kRound, kRound, kRound};
  constexpr Corners inner = {kInner, kInner, kInner, kInner};
  return in_box(p, 0, 0, w, kFace, outer) &&
         !in_box(p, kStem, kBar, w - kStem, kFace - kBar, inner);
}

bool letter_q(Point p) {
  return ring(p, 20) || in_slant(p, 15, 11.5, kFace + 1, 20, kStem + 1);
}

bool letter_u(Point p) {
  return in_box(p, 0, 0, 21, kFace, {0, 0, kRound, kRound}) &&
         !in_box(p, kStem, -1, 21 - kStem, kFace - kBar, {0, 0, kInner, kInner});
}

bool letter_e(Point p) {
  return in_box(p, 0, 0, 18, kFace, {kRound, 0, 0, kRound}) &&
         !in_box(p, kStem, kBar, 19, kMid, {kInner, 0, 0, 0}) &&
         !in_box(p, kStem, kMid + kBar, 19, kFace - kBar, {0, 0, 0, kInner}) &&
         !in_box(p, 15, kMid, 19, kMid + kBar);  // the middle arm is shorter
}

bool letter_n(Point p) {
  return in_box(p, 0, 0, kStem, kFace) || in_box(p, 21 - kStem, 0, 21, kFace) ||
         in_slant(p, 0, kStem / 2 + 1, kFace, 21 - kStem / 2 - 1, kStem + 1);
}

bool letter_t(Point p) {
  return in_box(p, 0, 0, 20, kBar) || in_box(p, 10 - kStem / 2, 0, 10 + kStem / 2, kFace);
}

bool letter_a(Point p) {
  return in_box(p, 0, 0, 21, kFace, {kRound, kRound, 0, 0}) &&
         !in_box(p, kStem, kBar, 21 - kStem, kMid, {kInner, kInner, 0, 0}) &&
         !in_box(p, kStem, kMid + kBar, 21 - kStem, kFace + 1);
}

bool letter_r(Point p) {
  const bool bowl = in_box(p, 0, 0, 21, kMid + kBar, {0, kRound, kRound, 0}) &&
                    !in_box(p, kStem, kBar, 21 - kStem, kMid, {0, kInner, kInner, 0});
  return bowl || in_box(p, 0, 0, kStem, kFace) ||
         in_slant(p, kMid + kBar - 1, 9.5, kFace, 17.5, kStem + 1);
}

bool letter_i(Point p) {
  return in_box(p, 0, 0, kStem, kFace);
}

bool letter_b(Point p) {
  // The upper bowl is a pixel narrower, so the waist shows on the right.
  return (in_box(p, 0, 0, 20, kMid + kBar, {0, kRound, kRound, 0}) ||
          in_box(p, 0, kMid, 21, kFace, {0, kRound, kRound, 0})) &&
         !in_box(p, kStem, kBar, 20 - kStem, kMid, {0, kInner, kInner, 0}) &&
         !in_box(p, kStem, kMid + kBar, 21 - kStem, kFace - kBar, {0, kInner, kInner, 0});
}

bool letter_o(Point p) {
  return ring(p, 22);
}

bool letter_l(Point p) {
  return in_box(p, 0, 0, 17, kFace, {0, 0, 0, kRound}) &&
         !in_box(p, kStem, -1, 18, kFace - kBar, {0, 0, 0, kInner});
}

// Each letter's ink in its own box, x from 0 to width, sampled at pixel centres.
struct Letter {
  double width;
  bool (*ink)(Point);
};

constexpr Letter kName[] = {
    {23, letter_q}, {21, letter_u}, {18, letter_e}, {21, letter_n},
    {20, letter_t}, {21, letter_a}, {21, letter_r}, {kStem, letter_i},
    {21, letter_b}, {22, letter_o}, {17, letter_l},
};

constexpr double name_span() {
  double span = kShadowDepth - kLetterGap;
  for (const Letter& l : kName)
    span += l.width + kLetterGap;
  return span;
}
static_assert(name_span() + 1 <= kWidth, "the name and its shadow fit the logo window");

}  // namespace

Bytes MakeLogoSprite() {
  std::vector<bool> face(kWidth * kHeight, false);
  double left = std::floor((kWidth - name_span()) / 2);
  for (const Letter& l : kName) {
    for (int y = 0; y < kFaceRows; ++y) {
      for (int x = static_cast<int>(left); x < left + l.width + 1; ++x) {
        if (l.ink({x + 0.5 - left, y + 0.5})) face[y * kWidth + x] = true;
      }
    }
    left += l.width + kLetterGap;
  }

  std::vector<std::uint8_t> px(kWidth * kHeight, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (face[y * kWidth + x]) {
        px[y * kWidth + x] = static_cast<std::uint8_t>(kLogoRampLast - (x + y) % kLogoRampLength);
        continue;
      }
      for (int d = 1; d <= kShadowDepth; ++d) {
        if (x >= d && y >= d && face[(y - d) * kWidth + x - d]) {
          px[y * kWidth + x] = kLogoShadow;
          break;
        }
      }
    }
  }
  return EncodeSprite(kWidth, kHeight, px);
}
