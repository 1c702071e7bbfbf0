// Sprites: to be written.
#include "sprite/sprite.h"
