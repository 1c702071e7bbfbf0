// rainbow: to be written.
#include "scenes/rainbow.h"
