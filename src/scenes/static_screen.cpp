// static_screen: to be written.
#include "scenes/static_screen.h"
