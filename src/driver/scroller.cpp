// scroller: to be written.
#include "driver/scroller.h"
