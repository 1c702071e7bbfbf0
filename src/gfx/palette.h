// The colour side of the display and the pace of the whole demo: the colour table, one entry at
// a time or all 256 at once; the wait for the vertical retrace, the only clock the demo has;
// Palette buffers, raw palette files and the two fades. A frame is one wait for the retrace.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// 256 entries of red, green, blue; entry i at bytes 3i to 3i + 2.
using Palette = std::array<std::uint8_t, 768>;

void SetColor(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b);
void GetColor(std::uint8_t index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
// Returns at the start of the next vertical retrace.
void WaitRetrace();
void ReadPalette(Palette& palette);
// Waits for the start of the next retrace, then writes all 256 entries.
void ShowPalette(const Palette& palette);
void PaletteWhite(Palette& palette);
void PaletteBlack(Palette& palette);
void SetEntry(Palette& palette, std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Moves every component of the colour table one step a frame toward the target until the table
// reads back equal to it; the pass in which nothing changes is shown too.
void FadeTo(const Palette& target);
// Shows target * i / 64 for i = 1 to 64.
void FadeIn(const Palette& target);
// Reads a raw palette file: exactly the 768 bytes of a Palette.
void LoadPalette(std::string_view name, Palette& palette);

// One step of every component of entries first to last of shown toward target, as the fades do
// it (compared as unsigned bytes). Returns true when nothing changed.
bool StepToward(Palette& shown, const Palette& target, int first, int last);
