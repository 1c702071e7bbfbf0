// logo: to be written.
#include "scenes/logo.h"
