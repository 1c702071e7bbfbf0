// SDL's keys as the player knows them. Which of them act again while held is the key table's
// own rule (player::KeyRepeats). What the prompt takes as characters comes as SDL's text input.
#pragma once

#include <SDL.h>

#include <optional>

#include "player/keys.h"

namespace host {

// The player's key for a key pressed in the window, if it is one of the table's.
std::optional<player::Key> PlayerKey(const SDL_Keysym& sym);

}  // namespace host
