// The picture loader: to be written.
#include "picture/picture.h"
