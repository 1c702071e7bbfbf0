// script: to be written.
#include "driver/script.h"
void RunScript() {}
