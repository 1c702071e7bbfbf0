// Sprites: to be written.
#include "sprite/sprite.h"

// Placeholder definitions until this file is written.
void LoadSprite(std::string_view, Sprite&) {}
void GrabSprite(std::int16_t, std::int16_t, std::uint16_t, std::uint16_t, Sprite&, PageHandle) {}
void DrawSprite(std::int16_t, std::int16_t, Sprite, PageHandle) {}
void FreeSprite(Sprite&) {}
