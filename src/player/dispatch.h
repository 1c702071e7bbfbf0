// What every host does between a key and the player: the transport as the overlay shows it, and
// one dispatch of an action to the overlay, the transport and, for what is left, the host itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "player/keys.h"
#include "player/player.h"

namespace player {

class Overlay;

// The transport as the overlay shows it, read once a presentation.
struct TransportState {
  std::uint64_t position = 0;
  bool paused = false;
  bool seeking = false;
  int speed_index = kNormalSpeed;
  std::string note;
  std::int64_t note_ns = 0;
  LoopSpan loop;
};
TransportState StateOf(const Player& player);

// The overlay first (Esc closes the card or clears the mark), then the transport, then what is
// the host's own: the duty of the action's keys in the key table.
HostDuty Dispatch(Action action, Player& player, Overlay& overlay, std::int64_t now_ns);

// While the prompt is open it takes every key, before the key table: a character typed (the
// window's text input, the page's one-character key names) and every key by its name; Enter
// goes to the frame typed. False when the prompt is closed and the key is the table's.
bool PromptTakesChar(char typed, Player& player, Overlay& overlay, std::int64_t now_ns);
bool PromptTakesKey(std::string_view key, Player& player, Overlay& overlay, std::int64_t now_ns);

}  // namespace player
