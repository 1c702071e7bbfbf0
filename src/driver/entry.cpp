// Start-up, the demo proper and the shutdown.
#include "driver/entry.h"

#include "driver/resources.h"
#include "driver/script.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "scenes/program_state.h"

void DemoMain() {
  PaletteWhite(MainPalette);
  FadeTo(MainPalette);
  PaletteBlack(MainPalette);
  FadeTo(MainPalette);
  StartGraphics(2);

  // A run-time error thrown here or in RunScript leaves DemoMain at once, so the closing fade,
  // StopGraphics and FreeResources don't run.
  LoadResources();
  RunScript();

  PaletteBlack(MainPalette);
  FadeTo(MainPalette);
  StopGraphics();
  FreeResources();
}
