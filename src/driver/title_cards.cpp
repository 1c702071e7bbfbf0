// The title cards: a line of text drawn on VgaScreen while its colour is black, then faded in,
// held and faded out through MainPalette.
#include "driver/title_cards.h"

#include "font/font.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "scenes/program_state.h"

namespace {

void wait_frames(int frames) {
  for (int i = 0; i < frames; ++i)
    WaitRetrace();
}

// A card's fade-in, which every card but the glowing line begins with: the display black, the
// text drawn in colour 1 while that is black, then faded in from black with entry 1 white. 65
// frames, ending with the text in white.
void fade_card_in(std::string_view text) {
  PaletteBlack(MainPalette);
  ShowPalette(MainPalette);
  ClearScreen(0, VgaScreen);
  WriteCentered(95, 1, text, VgaScreen);
  SetEntry(MainPalette, 1, 63, 63, 63);
  FadeIn(MainPalette);
}

}  // namespace

void TitleCard(std::string_view text) {
  fade_card_in(text);
  wait_frames(50);
  PaletteBlack(MainPalette);
  FadeTo(MainPalette);
}

void TitleCardHold(std::string_view text) {
  fade_card_in(text);
  wait_frames(30);
}

void TitleCardGlow(std::string_view text) {
  SetColor(2, 0, 0, 0);
  WriteCentered(110, 2, text, VgaScreen);
  for (std::uint8_t c = 0; c <= 63; ++c) {
    WaitRetrace();
    SetColor(2, c, c, c);
  }
  wait_frames(50);
  // FadeTo starts from the colour table, so the held card above fades out with this one.
  PaletteBlack(MainPalette);
  FadeTo(MainPalette);
}
