// title_cards: to be written.
#include "driver/title_cards.h"

// Placeholder definitions until this file is written.
void TitleCard(std::string_view) {}
void TitleCardHold(std::string_view) {}
void TitleCardGlow(std::string_view) {}
