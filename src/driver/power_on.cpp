// Power-on of the whole demo.
#include "driver/power_on.h"

#include "font/font.h"
#include "gfx/pages.h"
#include "gfx/vga.h"
#include "picture/picture.h"
#include "runtime/runtime.h"
#include "scenes/program_state.h"

void PowerOn() {
  // This releases the heap blocks that hold the pages, so ResetPages must follow before any page
  // is used.
  runtime::ResetRuntime();
  ResetPages();
  ResetFont();
  ResetPicture();
  ResetSceneState();
  vga::Reset();
}
