// The demo itself: one fixed sequence of title cards, scene set-ups, scene numbers, messages and
// transitions, ending with the credits roll.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// One message of the script: the scene it scrolls in (the SceneNumber the script sets before
// it; scene 1's rise hands over to scene 2 and scene 11 to 12 while theirs scroll), its text
// (every space counts) and whether 320 blank ticks follow it.
struct ScriptMessage {
  std::uint8_t scene;
  std::string_view text;
  bool gap;
};

// The messages in the order they scroll.
extern const std::array<ScriptMessage, 26> ScriptMessages;

void RunScript();
