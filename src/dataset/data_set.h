// The data set as the product knows it: the twelve files' names, what the demo does with each
// (the kind of file, the palette it is shown with, the colour entries its scenes turn, fade and
// light) and where the scenes put them. The one owner of those facts: the scenes, the hosts'
// data search, the page, and the asset tool's export, import and check all work from this table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dataset {

// A colour table of 256 entries, red, green and blue of 6 bits each.
using Palette6 = std::array<std::uint8_t, 768>;

enum class Kind { Picture, RawScreen, RawPalette, Font, Sprite };

inline constexpr int kFileCount = 12;

// "mirran.000" to "mirran.011".
std::string DataName(int index);
// The index of a name mirran.NNN (any folder), or -1.
int DataIndex(const std::string& file_name);
Kind KindOf(int index);

// The order in which the demo first reads the files: the font, the sprites and palettes at
// start-up, then picture one, picture two, the raw screen and the credits picture.
inline constexpr int kReadOrder[kFileCount] = {4, 5, 6, 2, 7, 8, 9, 10, 0, 1, 3, 11};

// The palette a file without colours of its own is shown with: a raw palette's index (picture
// two in mirran.002's, the logo in mirran.006's, the raw screen in mirran.007's and then
// mirran.008's), kFixedColours for the flash sprites, or kOwnColours.
inline constexpr int kOwnColours = -1, kFixedColours = -2;
std::vector<int> ShownWith(int index);
// The first entry of that palette which shows in the file (those below are black, transparent
// or the crossfade's ramp).
int FirstShownEntry(int index);

// What the scenes do with the palette entries of the files that hold pixels: the ranges that
// move (turn, stream or fade), that crackle as noise, that show black, and that the lightning
// lights. check warns from this table: a file none of whose pixels move, pixels in the noise
// or in black, lightning with nothing to light.
enum class Use { Moves, Noise, Black, Lightning };
struct EntryRange {
  int file, first, last;
  Use use;
  const char* what;
};
inline constexpr EntryRange kEntryRanges[] = {
    {0, 1, 120, Use::Moves, "the first band, turning in scene 5 and streaming in scene 7"},
    {0, 128, 253, Use::Moves, "the second band, turning in scenes 5 and 7"},
    {1, 1, 255, Use::Moves, "all turning in scene 6"},
    {3, 1, 255, Use::Moves, "the ramp turning and the rest fading between the two looks"},
    {5, 1, 254, Use::Moves, "turning from the rise to the diamond"},
    {9, 1, 15, Use::Noise, "the grey noise that turns every tick"},
    {9, 16, 31, Use::Moves, "fading to the flash colours while they turn"},
    {9, 41, 255, Use::Black, "black in the static scenes"},
    {10, 1, 15, Use::Noise, "the grey noise that turns every tick"},
    {10, 16, 31, Use::Moves, "fading to the flash colours while they turn"},
    {10, 41, 255, Use::Black, "black in the static scenes"},
    {11, 201, 204, Use::Lightning, "lit by the lightning"},
};

// Rows the picture set-ups clear to colour 0 for the message strip, and the part of them that
// the strip is copied over on every tick.
inline constexpr int kStripFirstRow = 180;
inline constexpr int kStripCopyLastRow = 191, kStripCopyLastColumn = 318;

// Entries 0 to 10 of both crossfade palettes, which the crossfade puts there itself.
Palette6 CrossfadeRamp();
// A crossfade look as the scene shows it: the palette with the ramp in entries 0 to 10.
Palette6 WithRamp(const Palette6& look);
// Entries 16 to 31 of the static scenes' flash target, that the flash sprites fade to: red,
// green, blue.
inline constexpr std::uint8_t kFlashColours[16][3] = {
    {63, 0, 0},  {63, 32, 0}, {63, 63, 0}, {32, 63, 0}, {0, 63, 0},  {0, 63, 32},
    {0, 63, 63}, {0, 32, 63}, {0, 0, 63},  {32, 0, 63}, {63, 0, 63}, {32, 0, 32},
    {0, 0, 63},  {0, 32, 0},  {0, 0, 32},  {32, 32, 0},
};
// The static scenes' palette with the flash colours in entries 16 to 31: the grey ramp 0 to 15
// that turns as noise, the flash colours, fixed colours 32 to 40 and black above.
Palette6 FlashPalette();

// Where the flash sprites go on the noise and the rectangle grabbed from under them (and drawn
// back after the first).
struct Placement {
  int x, y, width, height;
};
inline constexpr Placement kFlashOne{24, 60, 278, 42};
inline constexpr Placement kFlashTwo{15, 100, 270, 72};
// The logo window: the logo's left edge is column 35, and the largest logo the rise shows whole
// is 249 x 29, in a window of columns 35 to 283 and 30 rows, the last of which wipes the trail.
// A larger one would be drawn outside what each step clears and copies, and at the start of
// scene 1 down into the message strip.
inline constexpr int kLogoLeft = 35, kLogoWidth = 249, kLogoHeight = 29;

}  // namespace dataset
