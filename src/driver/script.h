// The demo itself: one fixed sequence of title cards, scene set-ups, scene numbers, messages and
// transitions, ending with the credits roll.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// One message of the script: the step of the sequence that scrolls it, its text (every space
// counts) and whether 320 blank ticks follow it.
struct ScriptMessage {
  std::uint8_t step;
  std::string_view text;
  bool gap;
};

// The messages in the order they scroll.
extern const std::array<ScriptMessage, 26> ScriptMessages;

void RunScript();
