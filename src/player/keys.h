// The player's keys: one table of keys by name, each with its action, whether it acts again while
// held, what the host does with it, and what the help card and the manual page say of it. Every
// host maps its own key codes to these names in a table of its own (the window SDL's, the web
// page the browser's), and the help card, --help and the manual page are written from it, so
// none of them can disagree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace player {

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
  TimelineZoomIn,  // the palette timeline's, around the playhead
  TimelineZoomOut,
  Count  // not an action: how many there are
};

// What a host does with an action that neither the overlay nor the transport took.
enum class HostDuty : std::uint8_t {
  None,
  Quit,
  FullScreen,
  Screenshot,
  Look,  // the look the action turns on and off (player::LookFor)
  ScreenPicture,
  SavePaletteFile
};

struct KeyBinding {
  // The key's name, as the help card shows it and as each host's own table names it: "Right",
  // "Page Down", "Shift+L", "Alt+Enter".
  std::string_view key;
  Action action;
  // Held down, the key acts again at the keyboard's repeat rate (stepping and seeking); the
  // others act once a press, so that a held Space does not pause and play by turns.
  bool repeats;
  HostDuty duty;
  std::string_view description;  // the help card's; empty for a second key of the line above
  std::string_view manual = {};  // what the manual page says after it
};

std::span<const KeyBinding> KeyBindings();
// The row of a key by its name: nullptr for a key the table does not bind.
const KeyBinding* BindingOf(std::string_view key);
std::optional<Action> ActionFor(std::string_view key);
// The table's repeats column: false for a key it does not bind.
bool KeyRepeats(std::string_view key);
// The duty column of the action's keys: None for an action no key has.
HostDuty DutyOf(Action action);

// Some actions: those a host leaves out (a web page cannot quit, and F12 is the browser's own).
class ActionSet {
 public:
  constexpr ActionSet() = default;
  constexpr ActionSet(std::initializer_list<Action> actions) {
    for (const Action action : actions)
      Add(action);
  }
  constexpr void Add(Action action) {
    words_[index(action) / 64] |= std::uint64_t{1} << index(action) % 64;
  }
  constexpr bool Has(Action action) const {
    return (words_[index(action) / 64] >> index(action) % 64 & 1) != 0;
  }

 private:
  static constexpr std::size_t index(Action action) { return static_cast<std::size_t>(action); }
  std::array<std::uint64_t, (static_cast<std::size_t>(Action::Count) + 63) / 64> words_{};
};

// A line of the help card and a paragraph of the manual page: a row with a description and the
// names of the rows after it that are second keys of its action.
struct KeyLine {
  const KeyBinding* binding;
  std::vector<std::string_view> keys;
};
std::vector<KeyLine> KeyLines(ActionSet left_out = {});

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
