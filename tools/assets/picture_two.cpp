// Picture two: a bent tunnel seen from inside. Every pixel's entry is its depth down the
// tunnel plus its angle around the axis, so the 255 turning entries make spiral bands that
// stream out of the far end past the viewer while the whole tube twists; the far end fades to
// entry 0 through an ordered dither. Entry 0, the only one that stands still, is the black at
// the end of the tunnel and rows 180..199 (the message strip). The file's own palette is all
// black: it is in the colour table only for the one frame before mirran.002 replaces it.
#include <cstdint>
#include <vector>

#include "assets.h"
#include "formats.h"
#include "pictures_math.h"

namespace {

constexpr int kWidth = 320;
constexpr int kPictureRows = 180;
constexpr int kCentreX = 160, kCentreY = 90;
// The far end sits this far (in pixels) from the centre of the screen, so the tube bends.
constexpr int kBendX = 36, kBendY = -14;
constexpr int kBendReach = 60;  // radius at which the bend has gone half way
constexpr int kDepthScale = 12000;
constexpr int kTwist = 1;                   // trips through the 255 entries once around the tube
constexpr int kFogNear = 44, kFogFar = 12;  // radii of the fade into the black end

}  // namespace

Bytes MakePictureTwo() {
  std::vector<std::uint8_t> px(64000, 0);
  for (int y = 0; y < kPictureRows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Radius from an axis that drifts toward the bend as the tube recedes; a few passes settle
      // the point of the axis that this pixel looks around.
      std::int64_t cx16 = 16 * kCentreX, cy16 = 16 * kCentreY, dx = 0, dy = 0;
      std::uint32_t r16 = 0;
      for (int pass = 0; pass < 4; ++pass) {
        dx = 16 * x + 8 - cx16;
        // Rows are 6/5 as tall as columns are wide on a 4:3 screen: round on the screen.
        dy = (16 * y + 8 - cy16) * 6 / 5;
        r16 = pictures::Sqrt(static_cast<std::uint64_t>(dx * dx + dy * dy));
        const std::int64_t reach16 = 16 * kBendReach;
        cx16 = 16 * kCentreX + 16 * kBendX * reach16 / (r16 + reach16);
        cy16 = 16 * kCentreY + 16 * kBendY * reach16 / (r16 + reach16);
      }
      const int fog = static_cast<int>(r16) - 16 * kFogFar;
      if (fog < 0 || pictures::Bayer(x, y) * (kFogNear - kFogFar) >= fog) continue;
      // Depth is inverse to the radius; a turn around the axis is kTwist trips through the band,
      // so the angle's wrap lands on the same colour.
      const std::int64_t depth16 = std::int64_t{256} * kDepthScale / r16;
      const std::int64_t around16 =
          std::int64_t{pictures::Atan2(dy, dx)} * 255 * 16 * kTwist / pictures::kTurn;
      const std::int64_t phase = depth16 + around16 + pictures::Bayer(x + 1, y + 2);
      px[kWidth * y + x] = static_cast<std::uint8_t>(1 + (phase / 16) % 255);
    }
  }
  return EncodePicture(px, Palette6{});
}
