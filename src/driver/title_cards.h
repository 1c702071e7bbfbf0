// The four one-line title cards that open the demo, shown and hidden by the palette alone.
#pragma once

#include <string_view>

void TitleCard(std::string_view text);
void TitleCardHold(std::string_view text);
void TitleCardGlow(std::string_view text);
