// The font: to be written.
#include "font/font.h"
