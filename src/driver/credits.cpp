// credits: to be written.
#include "driver/credits.h"

// Placeholder definitions until this file is written.
void CreditsSetup() {}
void CreditLine(std::string_view) {}
void RollCredits() {}
