// Virtual time, which never sleeps: headless runs and tests. It ends the program with status 0
// at a retrace once a quit has been asked for.
#pragma once

#include "gfx/vga.h"

namespace host {

class VirtualClock : public vga::Clock {
 public:
  void WaitFor(std::uint64_t retrace) override;
};

}  // namespace host
