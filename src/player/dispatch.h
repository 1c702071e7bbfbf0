// What every host does between a key and the player: the transport as the overlay shows it, and
// one dispatch of an action to the overlay, the transport and, for what is left, the host itself.
#pragma once

#include <cstdint>
#include <string>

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
};
TransportState StateOf(const Player& player);

// What a host does with an action beyond the player and the overlay.
enum class HostDuty { None, Quit, FullScreen, Screenshot, SavePaletteFile };
// The overlay first (Esc closes the card or clears the mark), then the transport, then what is
// the host's own.
HostDuty Dispatch(Action action, Player& player, Overlay& overlay, std::int64_t now_ns);

}  // namespace player
