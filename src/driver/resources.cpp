// resources: to be written.
#include "driver/resources.h"
void LoadResources() {}
void FreeResources() {}
