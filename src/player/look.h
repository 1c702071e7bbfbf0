// The looks: how the picture is presented, never what an output gets. One table of them, read by
// the options, the window's keys and the web page, and the one rule for how much each of the
// picture's screen rows is shaded, which the window's two ways of drawing and the page all follow.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "player/keys.h"

namespace player {

// Which looks are on: whole multiples (PictureRect), and the scanline look, each source row a
// bright row and a darker one.
struct Look {
  bool whole_multiples = false;
  bool scanlines = false;
  bool operator==(const Look&) const = default;
};

struct LookRow {
  // Its word in --look and in the page's choice of looks ("scanlines").
  const char* name;
  // The option of its own that turns it on ("--integer-scale"); nullptr: --look names it.
  const char* option;
  Action action;      // the key table's action that turns it on and off
  const char* title;  // its choice in the page's control of looks ("Scanlines")
  // What it does, for --help (after its option, or after its name in --look's) and the manual
  // page, which adds `manual`.
  const char* help;
  const char* manual;
  bool Look::*on;  // whether it is on, in a Look
};

// The name of no look at all, in --look and the page's choice of looks.
inline constexpr std::string_view kSharp = "sharp";

std::span<const LookRow> Looks();
// The look the action turns on and off: nothing for an action that is no look's.
const LookRow* LookFor(Action action);
// The look with the action's look turned on or off (as it is for any other action).
Look Toggled(Look look, Action action);
// The looks named by words separated by spaces ("whole scanlines"; "sharp" or nothing for none
// of them); nothing when a word names no look.
std::optional<Look> LookNamed(std::string_view words);

// The scanline look's darker rows, at kScanlineLevel / 256 of their brightness.
inline constexpr std::uint16_t kScanlineLevel = 160;
inline constexpr std::uint16_t kUnshaded = 256;

// How bright each of the target screen rows that show a picture of `source` rows is in `look`,
// out of 256 (kUnshaded: as it is). The scanline look: of the screen rows of each source row,
// those whose centres lie past its middle are darker; a source row shown less than two screen
// rows tall has no room for a darker one, and then none is.
std::vector<std::uint16_t> RowLevels(const Look& look, int source, int target);

// The same as runs of neighbouring rows at one level below kUnshaded, top to bottom.
struct ShadedRows {
  int first = 0, count = 0;
  std::uint16_t level = kUnshaded;
  bool operator==(const ShadedRows&) const = default;
};
std::vector<ShadedRows> ShadedRuns(const Look& look, int source, int target);

}  // namespace player
