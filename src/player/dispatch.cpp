// The one dispatch of an action, for every host.
#include "player/dispatch.h"

#include <optional>

#include "player/overlay.h"

namespace player {

TransportState StateOf(const Player& player) {
  return {player.position(), player.paused(),  player.seeking(), player.speed_index(),
          player.note(),     player.note_ns(), player.loop()};
}

HostDuty Dispatch(Action action, Player& player, Overlay& overlay, std::int64_t now_ns) {
  overlay.Poke(now_ns);
  if (overlay.Apply(action, now_ns) || player.Apply(action)) return HostDuty::None;
  return DutyOf(action);
}

bool PromptTakesChar(char typed, Player&, Overlay& overlay, std::int64_t now_ns) {
  if (!overlay.prompt().open()) return false;
  overlay.Poke(now_ns);
  overlay.prompt().Type(typed);
  return true;
}

bool PromptTakesKey(std::string_view key, Player& player, Overlay& overlay, std::int64_t now_ns) {
  if (!overlay.prompt().open()) return false;
  overlay.Poke(now_ns);
  if (const std::optional<std::uint64_t> frame = overlay.prompt().Key(key)) player.SeekTo(*frame);
  return true;
}

}  // namespace player
