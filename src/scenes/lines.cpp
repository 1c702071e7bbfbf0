// lines: to be written.
#include "scenes/lines.h"
