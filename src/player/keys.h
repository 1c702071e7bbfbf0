// The player's keys: one table of key to action, read by the help card and by every host (the
// window maps its key codes to these keys, the web page its key names), so they cannot disagree.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace player {

// Keys as the player knows them, whatever the host calls them.
enum class Key : std::uint8_t {
  Space,
  Period,
  Comma,
  Right,
  Left,
  Up,
  Down,
  PageDown,
  PageUp,
  Home,
  End,
  RightBracket,
  LeftBracket,
  Backspace,
  Tab,
  P,
  H,
  F1,
  Q,
  Escape,
  F,
  F11,
  AltEnter,
  F12,
  L,
  ShiftL,
  G,
  Enter,  // only the prompt takes it
  I,
  S,
  ShiftF12,
  X,
  T,
  C,
};

enum class Action : std::uint8_t {
  TogglePause,
  StepForward,
  StepBack,
  Forward,  // paused: a frame; playing: 5 seconds
  Back,
  MinuteForward,
  MinuteBack,
  NextChapter,
  PreviousChapter,
  FirstFrame,
  LastChapter,
  Faster,
  Slower,
  NormalSpeed,
  ToggleInfo,
  TogglePalette,
  ToggleHelp,
  Quit,
  Close,  // the help card, else the mark, else quit
  FullScreen,
  Screenshot,
  MarkLoop,   // the loop's start, then its end, then no loop
  LoopWhole,  // the whole run again and again, or no longer
  GoTo,       // the prompt that takes a frame or a time
  ToggleWholeMultiples,
  ToggleScanlines,
  ScreenPicture,  // what is on the screen, as it is shown
  ToggleXray,
  ToggleTimeline,
  SavePaletteFile,
};

struct KeyBinding {
  Key key;
  Action action;
  // Held down, the key acts again at the keyboard's repeat rate (stepping and seeking); the
  // others act once a press, so that a held Space does not pause and play by turns.
  bool repeats;
  const char* label;        // the key as the help card names it
  const char* description;  // empty for a second key of the line above
};

std::span<const KeyBinding> KeyBindings();
std::optional<Action> ActionFor(Key key);
// The table's repeats column: false for a key it does not bind.
bool KeyRepeats(Key key);

// Some actions: those a host leaves out (a web page cannot quit, and F12 is the browser's own).
class ActionSet {
 public:
  constexpr ActionSet() = default;
  constexpr ActionSet(std::initializer_list<Action> actions) {
    for (const Action action : actions)
      bits_ |= bit(action);
  }
  constexpr bool Has(Action action) const { return (bits_ & bit(action)) != 0; }

 private:
  static constexpr std::uint32_t bit(Action action) {
    return std::uint32_t{1} << static_cast<unsigned>(action);
  }
  std::uint32_t bits_ = 0;
};

// A line of the help card: an action's keys ("H, F1") and what it does.
struct HelpLine {
  std::string keys;
  std::string description;
  bool operator==(const HelpLine&) const = default;
};
// The help card's lines, in the table's order, without the actions the host leaves out; where the
// host does not quit (the page), a last line on dropping the twelve files.
std::vector<HelpLine> HelpLines(ActionSet left_out = {});
// The help card's lines as text, one a line: two spaces, the keys padded to key_width
// columns (or one space after longer keys), the description.
std::string HelpLinesText(ActionSet left_out = {}, std::size_t key_width = 20);

}  // namespace player
