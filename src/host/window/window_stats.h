// --stats in the window: how many frames were presented, by what, and how well the player kept
// its deadlines.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "player/player.h"

namespace host {

// One line on standard error: presented of shown frames, what draws them (the window's surface
// or a renderer, who scales, whether OpenGL is loaded) and the display's rate, the player's wake-up
// lateness and the emulation's share of a core.
void PrintWindowStats(SDL_Window* window, SDL_Renderer* renderer, bool scale_on_cpu,
                      std::uint64_t presented, std::uint64_t shown,
                      const player::Player& transport);

}  // namespace host
