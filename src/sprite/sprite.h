// Sprites: rectangular images on the heap in which colour 0 is transparent. A record is width
// and height (16 bits each, low byte first) followed by width x height colour bytes, row by row;
// a sprite file holds the same bytes. A width or height of 0, or a rectangle that would leave the
// page, ends the program with run-time error 201; a record too big for one heap block, with 203.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/pages.h"

// The address of a record, or nullptr when the variable holds none.
using Sprite = std::uint8_t*;

void LoadSprite(std::string_view name, Sprite& sprite);
void GrabSprite(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                Sprite& sprite, PageHandle page);
// Colour 0 leaves the page as it was. A nil sprite draws nothing.
void DrawSprite(std::int16_t x, std::int16_t y, Sprite sprite, PageHandle page);
// DrawSprite that stops at the end of the page instead, so that a sprite can enter from below.
// Columns are not checked: callers keep x + width <= 320.
void DrawSpriteClipped(std::int16_t x, std::int16_t y, Sprite sprite, PageHandle page);
// Returns width x height + 4 bytes, as the record's head says, and sets the variable to nil; a
// nil variable is left alone.
void FreeSprite(Sprite& sprite);
