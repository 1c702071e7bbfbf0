// crossfade: to be written.
#include "scenes/crossfade.h"
