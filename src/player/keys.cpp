// The key table, in the order the help card lists it, with the keys media players have made
// familiar where they fit.
#include "player/keys.h"

#include <utility>

namespace player {
namespace {

using A = Action;
using D = HostDuty;

constexpr KeyBinding kBindings[] = {
    {"Space", A::TogglePause, false, D::None, "pause / play"},
    {".", A::StepForward, true, D::None, "one frame on (pauses)"},
    {",", A::StepBack, true, D::None, "one frame back (pauses)"},
    {"Right", A::Forward, true, D::None, "paused: a frame on; playing: 5 s on"},
    {"Left", A::Back, true, D::None, "paused: a frame back; playing: 5 s back"},
    {"Up", A::MinuteForward, true, D::None, "one minute on"},
    {"Down", A::MinuteBack, true, D::None, "one minute back"},
    {"Page Down", A::NextChapter, true, D::None, "next chapter",
     "The chapters are the start-up, the title cards, the logo, each scene and transition, the "
     "credits and the shutdown, as the contact sheet names them."},
    {"Page Up", A::PreviousChapter, true, D::None, "previous chapter"},
    {"Home", A::FirstFrame, false, D::None, "the first frame"},
    {"End", A::LastChapter, false, D::None, "the start of the last chapter"},
    {"]", A::Faster, false, D::None, "faster (up to 4x)",
     "The speeds are 1/4, 1/2, 1, 2 and 4 times; the speed changes the clock only."},
    {"[", A::Slower, false, D::None, "slower (down to 1/4x)"},
    {"Backspace", A::NormalSpeed, false, D::None, "normal speed"},
    {"G", A::GoTo, false, D::None, "go to a frame or a time (m:ss.mmm)",
     "A time names the frame on screen at that moment. Enter goes there, Backspace edits, Esc "
     "closes the prompt; what is neither a frame of the run nor a time is refused in the "
     "prompt's own line, which stays open to be corrected."},
    {"L", A::MarkLoop, false, D::None, "loop: mark start, mark end, clear",
     "The start and the end are the frame on screen. Playing reaches the end of the loop's last "
     "frame and goes back to its first, showing exactly the frames of a straight run; the loop "
     "shows in the information and on its timeline."},
    {"Shift+L", A::LoopWhole, false, D::None, "loop the whole run / stop looping it",
     "Looping, the demo starts again from power-on after its last frame."},
    {"Tab", A::ToggleInfo, false, D::None, "pin the information / unpin it"},
    {"P", A::TogglePalette, false, D::None, "palette view; click an entry to mark it",
     "The 256 entries of the colour table as a 16x16 grid, live, beside the picture where the "
     "window is wide enough (else over it), the entries "
     "changed since the previous frame outlined, the entry under the mouse with its 6-bit red, "
     "green and blue, and the picture's pixel under the mouse: its entry, the range that holds it "
     "and how that range moves now. The marked "
     "entry's pixels blink; a second click, or Esc, clears the mark."},
    {"X", A::ToggleXray, false, D::None, "X-ray: table changes, changed pixels",
     "The frame's colour-table change in words (the ranges that turn, step or are set), the "
     "grouped line for that part of the run, and the pixels whose colour index changed since the "
     "frame before, tinted over the picture. With the palette view open, the turning ranges are "
     "outlined with their direction and the stepping and set entries marked."},
    {"T", A::ToggleTimeline, false, D::None, "palette timeline; click it to go there",
     "The colour table over time around the playhead, one column a frame, the chapters' "
     "boundaries ticked; a click on it goes to the frame under the pointer."},
    {"=", A::TimelineZoomIn, true, D::None, "palette timeline: zoom in",
     "Up to 4 columns a frame; - zooms out, up to 64 frames a column, the whole run in a wide "
     "window. The strip's band names the chapters above it and marks the entries 0, 64, 128, "
     "192 and 255 on its left and the frames and times below it, the playhead's own among "
     "them."},
    {"-", A::TimelineZoomOut, true, D::None, "palette timeline: zoom out"},
    {"C", A::SavePaletteFile, false, D::SavePaletteFile, "save the colour table as a .gpl",
     "The frame on screen's colour table as a GIMP palette beside the F12 picture, named "
     "quentaribol-frame-NNNNNN.gpl after its number."},
    {"H", A::ToggleHelp, false, D::None, "this list of keys"},
    {"F1", A::ToggleHelp, false, D::None, ""},
    {"F", A::FullScreen, false, D::FullScreen, "full screen",
     "The picture is letterboxed into the whole display."},
    {"F11", A::FullScreen, false, D::FullScreen, ""},
    {"Alt+Enter", A::FullScreen, false, D::FullScreen, ""},
    {"I", A::ToggleWholeMultiples, false, D::Look, "whole multiples only, black around",
     "Each row of the picture a whole number of screen rows tall, as --integer-scale."},
    {"S", A::ToggleScanlines, false, D::Look, "scanlines",
     "Each row of the picture a bright row and a darker one, as --look scanlines."},
    {"F12", A::Screenshot, false, D::Screenshot, "save the frame as a PNG",
     "The frame on screen, without anything the player draws over it, into the current "
     "directory, named quentaribol-frame-NNNNNN.png after its number."},
    {"Shift+F12", A::ScreenPicture, false, D::ScreenPicture, "save the screen as a PNG",
     "What the screen shows (the scaled picture in its look, with what the player draws over "
     "it) as an RGB PNG into the current directory, named quentaribol-screen-NNNNNN.png after "
     "the frame's number."},
    {"Q", A::Quit, false, D::Quit, "quit", "Closing the window does the same."},
    {"Esc", A::Close, false, D::Quit, "close the help, clear the mark, or quit",
     "It closes the prompt first, if it is open."},
};

}  // namespace

std::span<const KeyBinding> KeyBindings() {
  return kBindings;
}

const KeyBinding* BindingOf(std::string_view key) {
  for (const KeyBinding& b : kBindings) {
    if (b.key == key) return &b;
  }
  return nullptr;
}

std::optional<Action> ActionFor(std::string_view key) {
  const KeyBinding* b = BindingOf(key);
  return b != nullptr ? std::optional(b->action) : std::nullopt;
}

bool KeyRepeats(std::string_view key) {
  const KeyBinding* b = BindingOf(key);
  return b != nullptr && b->repeats;
}

HostDuty DutyOf(Action action) {
  for (const KeyBinding& b : kBindings) {
    if (b.action == action) return b.duty;
  }
  return HostDuty::None;
}

std::vector<KeyLine> KeyLines(ActionSet left_out) {
  std::vector<KeyLine> lines;
  for (const KeyBinding& b : kBindings) {
    if (b.description.empty() || left_out.Has(b.action)) continue;
    KeyLine line{&b, {b.key}};
    for (const KeyBinding& other : kBindings) {
      if (&other != &b && other.action == b.action && other.description.empty())
        line.keys.push_back(other.key);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<HelpLine> HelpLines(ActionSet left_out) {
  std::vector<HelpLine> lines;
  for (const KeyLine& key_line : KeyLines(left_out)) {
    HelpLine line{"", std::string(key_line.binding->description)};
    for (const std::string_view key : key_line.keys)
      line.keys.append(line.keys.empty() ? "" : ", ").append(key);
    // Esc quits only where the host quits.
    if (key_line.binding->action == Action::Close && left_out.Has(Action::Quit))
      line.description = "close the help or clear the mark";
    lines.push_back(std::move(line));
  }
  // A host that does not quit is the page, where the art comes in by dropping it.
  if (left_out.Has(Action::Quit)) lines.push_back({"Your art", "drop the twelve files here"});
  return lines;
}

std::string HelpLinesText(ActionSet left_out, std::size_t key_width) {
  std::string text;
  for (const HelpLine& line : HelpLines(left_out)) {
    const std::size_t pad = line.keys.size() < key_width ? key_width - line.keys.size() : 1;
    text += "  " + line.keys + std::string(pad, ' ') + line.description + "\n";
  }
  return text;
}

}  // namespace player
