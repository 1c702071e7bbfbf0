// title_cards: to be written.
#include "driver/title_cards.h"
