// Sprites: rectangular images on the heap in which colour 0 is transparent. A record is width
// and height (16 bits each, low byte first) followed by width x height colour bytes, row by row;
// a sprite file holds the same bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/pages.h"

// The address of a record, or nullptr when the variable holds none.
using Sprite = std::uint8_t*;

void LoadSprite(std::string_view name, Sprite& sprite);
void GrabSprite(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                Sprite& sprite, PageHandle page);
void DrawSprite(std::int16_t x, std::int16_t y, Sprite sprite, PageHandle page);
void FreeSprite(Sprite& sprite);
