// The two turning pictures and picture two's palette: each band of entries only where its
// motion is meant, ramps that loop without a seam, the strip rows left at colour 0, the black
// first frame of picture two; and the integer helpers their drawing rests on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "assets.h"
#include "formats.h"
#include "pictures_math.h"

namespace {

struct Picture {
  std::vector<std::uint8_t> pixels;
  Palette6 palette{};
};

Picture decode(const Bytes& file) {
  Picture p;
  EXPECT_TRUE(DecodePicture(file, p.pixels, p.palette));
  p.pixels.resize(64000, 0);
  return p;
}

Palette6 raw_palette(const Bytes& file) {
  Palette6 p{};
  EXPECT_EQ(file.size(), 768u);
  std::copy_n(file.begin(), std::min<std::size_t>(file.size(), 768), p.begin());
  return p;
}

bool in(int v, int first, int last) {
  return v >= first && v <= last;
}

void expect_strip_rows_clear(const Picture& p) {
  for (int i = 320 * 180; i < 64000; ++i)
    ASSERT_EQ(p.pixels[i], 0) << "at x " << i % 320 << ", y " << i / 320;
}

void expect_every_entry_drawn(const Picture& p, int first, int last) {
  std::vector<bool> seen(256, false);
  for (std::uint8_t v : p.pixels)
    seen[v] = true;
  for (int i = first; i <= last; ++i)
    EXPECT_TRUE(seen[i]) << "entry " << i << " is never drawn";
}

struct Band {
  std::string name;
  Palette6 (*palette)();
  int first, last;
};

Palette6 picture_one_palette() {
  return decode(MakePictureOne()).palette;
}
Palette6 picture_two_palette() {
  return raw_palette(MakePictureTwoPalette());
}

void PrintTo(const Band& band, std::ostream* os) {
  *os << band.name;
}

std::string band_name(const ::testing::TestParamInfo<Band>& band) {
  return band.param.name;
}

class TurningBand : public ::testing::TestWithParam<Band> {};

// A band turns through every position, the last entry next to the first included, so no two
// neighbours may differ by more than 2 levels in any component.
TEST_P(TurningBand, LoopsWithoutASeam) {
  const Band& band = GetParam();
  const Palette6 p = band.palette();
  for (int i = band.first; i <= band.last; ++i) {
    const int next = i == band.last ? band.first : i + 1;
    for (int c = 0; c < 3; ++c)
      EXPECT_LE(std::abs(p[3 * i + c] - p[3 * next + c]), 2)
          << "entries " << i << " and " << next << ", component " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, TurningBand,
                         ::testing::Values(Band{"PictureOneSea", picture_one_palette, 1, 120},
                                           Band{"PictureOneSky", picture_one_palette, 128, 253},
                                           Band{"PictureTwo", picture_two_palette, 1, 255}),
                         band_name);

TEST(PictureOneArt, SkyBandAboveTheSeaBandAndTheStripClear) {
  const Picture p = decode(MakePictureOne());
  expect_strip_rows_clear(p);
  int lowest_sky = -1, highest_sea = 200;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int v = p.pixels[320 * y + x];
      if (in(v, 128, 253)) lowest_sky = std::max(lowest_sky, y);
      if (in(v, 1, 120)) highest_sea = std::min(highest_sea, y);
    }
  }
  EXPECT_LT(lowest_sky, highest_sea);
  expect_every_entry_drawn(p, 1, 120);
  expect_every_entry_drawn(p, 128, 253);
}

// The rainbow enters the sea band at entry 120 and leaves at entry 1: it must stream from the
// horizon to the front, so the sea's entries fall row by row from about 120 to about 1.
TEST(PictureOneArt, SeaEntriesFallFromTheHorizonToTheFront) {
  const Picture p = decode(MakePictureOne());
  std::vector<int> means;
  for (int y = 0; y < 180; ++y) {
    int sum = 0, count = 0;
    for (int x = 0; x < 320; ++x) {
      const int v = p.pixels[320 * y + x];
      if (in(v, 1, 120)) sum += v, ++count;
    }
    if (count > 0) means.push_back(sum / count);
  }
  ASSERT_GE(means.size(), 40u);
  EXPECT_GE(means.front(), 110);
  EXPECT_LE(means.back(), 5);
  for (std::size_t i = 1; i < means.size(); ++i)
    EXPECT_LE(means[i], means[i - 1]) << "sea row " << i;
}

// Every sea colour turns through entries 1..10, the scroller's text colours, over black.
TEST(PictureOneArt, SeaColoursReadOnBlack) {
  const Palette6 p = picture_one_palette();
  for (int i = 1; i <= 120; ++i)
    EXPECT_GE(std::max({p[3 * i], p[3 * i + 1], p[3 * i + 2]}), 40) << "entry " << i;
}

TEST(PictureTwoArt, FileShowsBlackAndTheTunnelUsesEveryTurningEntry) {
  const Picture p = decode(MakePictureTwo());
  EXPECT_EQ(p.palette, Palette6{});
  expect_strip_rows_clear(p);
  expect_every_entry_drawn(p, 1, 255);
  const Palette6 own = picture_two_palette();
  EXPECT_EQ(own[0] | own[1] | own[2], 0);
}

struct Seam {
  std::string name;
  Bytes (*make)();
  int first, last, widest;
};

void PrintTo(const Seam& seam, std::ostream* os) {
  *os << seam.name;
}

std::string seam_name(const ::testing::TestParamInfo<Seam>& seam) {
  return seam.param.name;
}

class TurningField : public ::testing::TestWithParam<Seam> {};

// Where a field of entries wraps from the band's last entry to its first, the colours run on
// smoothly; a wrap drawn wrongly shows as neighbours far apart around the band.
TEST_P(TurningField, NeighboursStayCloseAroundTheBand) {
  const Seam& seam = GetParam();
  const Picture p = decode(seam.make());
  const int n = seam.last - seam.first + 1;
  for (int y = 0; y < 199; ++y) {
    for (int x = 0; x < 319; ++x) {
      const int a = p.pixels[320 * y + x];
      for (const int b : {p.pixels[320 * y + x + 1], p.pixels[320 * (y + 1) + x]}) {
        if (!in(a, seam.first, seam.last) || !in(b, seam.first, seam.last)) continue;
        const int apart = ((a - b) % n + n) % n;
        ASSERT_LE(std::min(apart, n - apart), seam.widest) << "at x " << x << ", y " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, TurningField,
                         ::testing::Values(Seam{"PictureOneSky", MakePictureOne, 128, 253, 6},
                                           Seam{"PictureTwo", MakePictureTwo, 1, 255, 32}),
                         seam_name);

TEST(PicturesArt, MakersGiveTheSameBytesEveryTime) {
  for (Bytes (*make)() : {MakePictureOne, MakePictureTwo, MakePictureTwoPalette})
    EXPECT_EQ(make(), make());
}

struct AngleCase {
  int y, x, angle;
};

TEST(PicturesMath, AngleOfEachDirection) {
  using pictures::kTurn;
  const AngleCase cases[] = {{0, 5, 0},
                             {5, 5, kTurn / 8},
                             {5, 0, kTurn / 4},
                             {5, -5, 3 * kTurn / 8},
                             {0, -5, kTurn / 2},
                             {-5, -5, 5 * kTurn / 8},
                             {-5, 0, 3 * kTurn / 4},
                             {-5, 5, 7 * kTurn / 8},
                             {-1, 1000, kTurn - 10},
                             {1, -1000, kTurn / 2 - 10},
                             {3000, 1, kTurn / 4 - 3}};
  for (const AngleCase& c : cases) {
    const int got = pictures::Atan2(c.y, c.x);
    const int off = std::min((got - c.angle + kTurn) % kTurn, (c.angle - got + kTurn) % kTurn);
    EXPECT_LE(off, 3) << "(" << c.x << ", " << c.y << ") gives " << got;
  }
}

TEST(PicturesMath, SineAtTheQuartersAndBetween) {
  using pictures::kOne;
  using pictures::kTurn;
  const int cases[][2] = {{0, 0},
                          {kTurn / 4, kOne},
                          {kTurn / 2, 0},
                          {3 * kTurn / 4, -kOne},
                          {-kTurn / 4, -kOne},
                          {kTurn + kTurn / 12, kOne / 2},
                          {kTurn / 8, kOne * 7071 / 10000}};
  for (const auto& c : cases)
    EXPECT_NEAR(pictures::Sin(c[0]), c[1], 8) << "angle " << c[0];
  EXPECT_EQ(pictures::Cos(0), kOne);
}

TEST(PicturesMath, SquareRootIsTheFloor) {
  const std::uint64_t cases[] = {
      0, 1, 2, 3, 4, 99, 100, 101, 65535, 65536, 0xFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull};
  for (std::uint64_t v : cases) {
    const std::uint64_t r = pictures::Sqrt(v);
    EXPECT_LE(r * r, v) << v;
    if (r < 0xFFFFFFFFull) {
      EXPECT_GT((r + 1) * (r + 1), v) << v;
    }
  }
}

}  // namespace
