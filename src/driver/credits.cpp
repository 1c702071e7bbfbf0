// credits: to be written.
#include "driver/credits.h"
