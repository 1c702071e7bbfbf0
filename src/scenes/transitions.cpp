// transitions: to be written.
#include "scenes/transitions.h"
