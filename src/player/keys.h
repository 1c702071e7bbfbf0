// The player's keys: one table of key to action, read by the help card and by every host (the
// window maps its key codes to these keys, the web page its key names), so they cannot disagree.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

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
};

struct KeyBinding {
  Key key;
  Action action;
  const char* label;        // the key as the help card names it
  const char* description;  // empty for a second key of the line above
};

std::span<const KeyBinding> KeyBindings();
std::optional<Action> ActionFor(Key key);

}  // namespace player
