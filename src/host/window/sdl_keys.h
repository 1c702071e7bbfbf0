// SDL's keys as the player knows them.
#pragma once

#include <SDL.h>

#include <optional>

#include "player/keys.h"

namespace host {

// The player's key for a key pressed in the window, if it is one of the table's.
std::optional<player::Key> PlayerKey(const SDL_Keysym& sym);
// Held down, these actions go on at the keyboard's repeat rate; the others act once a press.
bool KeyRepeats(player::Action action);

}  // namespace host
