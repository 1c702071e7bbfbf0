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
  switch (action) {
    case Action::Quit:
    case Action::Close:
      return HostDuty::Quit;
    case Action::FullScreen:
      return HostDuty::FullScreen;
    case Action::Screenshot:
      return HostDuty::Screenshot;
    case Action::ToggleWholeMultiples:
      return HostDuty::WholeMultiples;
    case Action::ToggleScanlines:
      return HostDuty::Scanlines;
    case Action::ScreenPicture:
      return HostDuty::ScreenPicture;
    case Action::SavePaletteFile:
      return HostDuty::SavePaletteFile;
    default:
      return HostDuty::None;
  }
}

bool Prompt(char typed, Player&, Overlay& overlay, std::int64_t now_ns) {
  if (!overlay.prompt_open()) return false;
  overlay.Poke(now_ns);
  overlay.PromptType(typed);
  return true;
}

bool Prompt(Key key, Player& player, Overlay& overlay, std::int64_t now_ns) {
  if (!overlay.prompt_open()) return false;
  overlay.Poke(now_ns);
  switch (key) {
    case Key::Backspace:
      overlay.PromptErase();
      break;
    case Key::Escape:
      overlay.PromptClose();
      break;
    case Key::Enter:
      if (const std::optional<std::uint64_t> frame = overlay.PromptEnter()) player.SeekTo(*frame);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace player
