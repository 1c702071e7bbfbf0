// One run of the demo.
#include "driver/run_once.h"

#include <utility>

#include "driver/entry.h"
#include "driver/power_on.h"

runtime::ProgramEnd RunDemoOnce(vga::Clock& clock, vga::Backend& backend) {
  struct Detach {
    ~Detach() { vga::Attach(nullptr, nullptr); }
  };
  PowerOn();
  // Declared before the attach so that its destructor detaches on every way out, including
  // exceptions that the catch below doesn't take.
  const Detach detach;
  vga::Attach(&clock, &backend);
  try {
    DemoMain();
  } catch (runtime::ProgramEnd& end) {
    return std::move(end);
  }
  return {};
}
