// rotation: to be written.
#include "scenes/rotation.h"
