// Byte access: to be written.
#include "sprite/byte_access.h"
