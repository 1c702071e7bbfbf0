// The one dispatch of an action, for every host.
#include "player/dispatch.h"

#include "player/overlay.h"

namespace player {

TransportState StateOf(const Player& player) {
  return {player.position(),    player.paused(), player.seeking(),
          player.speed_index(), player.note(),   player.note_ns()};
}

HostDuty Dispatch(Action action, Player& player, Overlay& overlay, std::int64_t now_ns) {
  overlay.Poke(now_ns);
  if (overlay.Apply(action, now_ns) || player.Apply(action)) return HostDuty::None;
  switch (action) {
    case Action::Quit:
    case Action::Close:
      return HostDuty::Quit;
    case Action::FullScreen:
      return HostDuty::FullScreen;
    case Action::Screenshot:
      return HostDuty::Screenshot;
    case Action::SavePaletteFile:
      return HostDuty::SavePaletteFile;
    default:
      return HostDuty::None;
  }
}

}  // namespace player
