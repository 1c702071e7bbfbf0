// SDL's keys by the names of the player's key table. Which of them act again while held is the
// key table's own rule (player::KeyRepeats). What the prompt takes as characters comes as SDL's
// text input.
#pragma once

#include <SDL.h>

#include <optional>
#include <span>
#include <string_view>

namespace host {

// A key code, the modifiers it needs held (none: whatever is held), and its name.
struct SdlKey {
  SDL_Keycode code;
  Uint16 held;
  std::string_view key;
};
std::span<const SdlKey> SdlKeys();

// The name of a key pressed in the window: a key of the player's table or of its prompt.
std::optional<std::string_view> PlayerKey(const SDL_Keysym& sym);

}  // namespace host
