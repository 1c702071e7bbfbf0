// The key table, in the order the help card lists it, with the keys media players have made
// familiar where they fit.
#include "player/keys.h"

#include <array>
#include <utility>

namespace player {
namespace {

constexpr std::array<KeyBinding, 33> kBindings{{
    {Key::Space, Action::TogglePause, false, "Space", "pause / play"},
    {Key::Period, Action::StepForward, true, ".", "one frame on (pauses)"},
    {Key::Comma, Action::StepBack, true, ",", "one frame back (pauses)"},
    {Key::Right, Action::Forward, true, "Right", "paused: a frame on; playing: 5 s on"},
    {Key::Left, Action::Back, true, "Left", "paused: a frame back; playing: 5 s back"},
    {Key::Up, Action::MinuteForward, true, "Up", "one minute on"},
    {Key::Down, Action::MinuteBack, true, "Down", "one minute back"},
    {Key::PageDown, Action::NextChapter, true, "Page Down", "next chapter"},
    {Key::PageUp, Action::PreviousChapter, true, "Page Up", "previous chapter"},
    {Key::Home, Action::FirstFrame, false, "Home", "the first frame"},
    {Key::End, Action::LastChapter, false, "End", "the start of the last chapter"},
    {Key::RightBracket, Action::Faster, false, "]", "faster (up to 4x)"},
    {Key::LeftBracket, Action::Slower, false, "[", "slower (down to 1/4x)"},
    {Key::Backspace, Action::NormalSpeed, false, "Backspace", "normal speed"},
    {Key::G, Action::GoTo, false, "G", "go to a frame or a time (m:ss.mmm)"},
    {Key::L, Action::MarkLoop, false, "L", "loop: mark start, mark end, clear"},
    {Key::ShiftL, Action::LoopWhole, false, "Shift+L", "loop the whole run / stop looping it"},
    {Key::Tab, Action::ToggleInfo, false, "Tab", "pin the information / unpin it"},
    {Key::P, Action::TogglePalette, false, "P", "palette view; click an entry to mark it"},
    {Key::X, Action::ToggleXray, false, "X", "X-ray: table changes, changed pixels"},
    {Key::T, Action::ToggleTimeline, false, "T", "palette timeline; click it to go there"},
    {Key::C, Action::SavePaletteFile, false, "C", "save the colour table as a .gpl"},
    {Key::H, Action::ToggleHelp, false, "H", "this list of keys"},
    {Key::F1, Action::ToggleHelp, false, "F1", ""},
    {Key::F, Action::FullScreen, false, "F", "full screen"},
    {Key::F11, Action::FullScreen, false, "F11", ""},
    {Key::AltEnter, Action::FullScreen, false, "Alt+Enter", ""},
    {Key::I, Action::ToggleWholeMultiples, false, "I", "whole multiples only, black around"},
    {Key::S, Action::ToggleScanlines, false, "S", "scanlines"},
    {Key::F12, Action::Screenshot, false, "F12", "save the frame as a PNG"},
    {Key::ShiftF12, Action::ScreenPicture, false, "Shift+F12", "save the screen as a PNG"},
    {Key::Q, Action::Quit, false, "Q", "quit"},
    {Key::Escape, Action::Close, false, "Esc", "close the help, clear the mark, or quit"},
}};

static_assert(static_cast<unsigned>(Action::SavePaletteFile) < 32, "an ActionSet holds 32 actions");

}  // namespace

std::span<const KeyBinding> KeyBindings() {
  return kBindings;
}

std::optional<Action> ActionFor(Key key) {
  for (const KeyBinding& b : kBindings) {
    if (b.key == key) return b.action;
  }
  return std::nullopt;
}

bool KeyRepeats(Key key) {
  for (const KeyBinding& b : kBindings) {
    if (b.key == key) return b.repeats;
  }
  return false;
}

std::vector<HelpLine> HelpLines(ActionSet left_out) {
  std::vector<HelpLine> lines;
  for (const KeyBinding& b : kBindings) {
    if (b.description[0] == '\0' || left_out.Has(b.action)) continue;
    HelpLine line{b.label, b.description};
    for (const KeyBinding& other : kBindings) {
      if (&other != &b && other.action == b.action && other.description[0] == '\0')
        line.keys += std::string(", ") + other.label;
    }
    // Esc quits only where the host quits.
    if (b.action == Action::Close && left_out.Has(Action::Quit))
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
