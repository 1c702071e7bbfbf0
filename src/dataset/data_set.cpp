// The table of the twelve files.
#include "dataset/data_set.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace dataset {

std::string DataName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "mirran.%03d", index);
  return name;
}

// Compares the last path component with each generated name, exactly: "x/mirran.005" gives 5,
// while "mirran.5" and "mirran.012" give -1.
int DataIndex(const std::string& file_name) {
  const std::string name = std::filesystem::path(file_name).filename().string();
  for (int i = 0; i < kFileCount; ++i) {
    if (name == DataName(i)) return i;
  }
  return -1;
}

Kind KindOf(int index) {
  switch (index) {
    case 0:
    case 1:
    case 11:
      return Kind::Picture;
    case 3:
      return Kind::RawScreen;
    case 4:
      return Kind::Font;
    case 5:
    case 9:
    case 10:
      return Kind::Sprite;
    // Takes in 2, 6, 7 and 8, and also an index outside the table, since the range is not checked.
    default:
      return Kind::RawPalette;
  }
}

std::vector<int> ShownWith(int index) {
  switch (index) {
    case 1:
      return {2};
    case 3:
      return {7, 8};
    case 5:
      return {6};
    case 9:
    case 10:
      return {kFixedColours};
    default:
      return {kOwnColours};
  }
}

// The ramp covers entries 0 to 10 of the raw screen's palettes, so its own colours start at 11;
// elsewhere just entry 0 is skipped.
int FirstShownEntry(int index) {
  return index == 3 ? 11 : 1;
}

Palette6 CrossfadeRamp() {
  // Dark red to yellow; entry 0 black.
  static constexpr std::uint8_t kRamp[11][3] = {{0, 0, 0},   {10, 0, 0},  {20, 0, 0}, {30, 0, 0},
                                                {40, 0, 0},  {50, 0, 0},  {60, 0, 0}, {63, 10, 0},
                                                {63, 25, 0}, {63, 40, 0}, {63, 63, 0}};
  Palette6 p{};
  for (int i = 0; i <= 10; ++i) {
    for (int k = 0; k < 3; ++k)
      p[3 * i + k] = kRamp[i][k];
  }
  return p;
}

Palette6 WithRamp(const Palette6& look) {
  Palette6 p = look;
  const Palette6 ramp = CrossfadeRamp();
  // 33 bytes are 11 entries of three, so entry 11, at byte 33, and those above keep the look's own
  // colours.
  std::copy(ramp.begin(), ramp.begin() + 33, p.begin());
  return p;
}

Palette6 FlashPalette() {
  static constexpr std::uint8_t kFixed[9][3] = {{63, 63, 63}, {63, 32, 32}, {63, 0, 0},
                                                {50, 0, 0},   {40, 0, 0},   {30, 0, 0},
                                                {20, 0, 0},   {10, 0, 0},   {0, 0, 0}};
  Palette6 p{};
  for (int i = 0; i < 16; ++i) {
    // Equal parts make grey in steps of 4: entry 15 gets 60, within the 6-bit limit of 63.
    p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = static_cast<std::uint8_t>(4 * i);
    for (int k = 0; k < 3; ++k)
      p[3 * (16 + i) + k] = kFlashColours[i][k];
  }
  // Fills entries 32 to 40; 41 to 255 stay black from the zero initialisation of p.
  for (int i = 0; i < 9; ++i) {
    for (int k = 0; k < 3; ++k)
      p[3 * (32 + i) + k] = kFixed[i][k];
  }
  return p;
}

}  // namespace dataset
