// The credits roll: lines rise through a column of the last picture while lightning flashes.
#pragma once

#include <string_view>

void CreditsSetup();
void CreditLine(std::string_view text);
void RollCredits();
