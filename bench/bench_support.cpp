// Shared set-up of the benchmarks.
#include "bench_support.h"

#include <cstring>

#include "driver/power_on.h"
#include "gfx/pages.h"
#include "picture/picture.h"
#include "runtime/runtime.h"
#include "scenes/program_state.h"
#include "scenes/rotation.h"

namespace qbbench {

void PowerOn() {
  ::PowerOn();
  runtime::SetDataDirectory(QB_DATA_DIR);
}

vga::Frame PictureFrame() {
  PowerOn();
  StartGraphics(2);
  LoadPicture("mirran.000", 0, VScreen1);
  vga::Frame frame;
  frame.number = 1;
  frame.mode = vga::kModeGraphics;
  std::memcpy(frame.pixels.data(), VScreen1, vga::kScreenBytes);
  frame.dac = PicturePalette;
  PowerOn();
  return frame;
}

vga::Frame PromptFrame() {
  PowerOn();
  vga::Frame frame;
  vga::Snapshot(frame);
  frame.cursor_on = true;
  return frame;
}

}  // namespace qbbench
