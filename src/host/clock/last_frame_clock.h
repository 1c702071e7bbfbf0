// A clock that ends the program with status 0 once the last frame wanted has been shown: a run
// with --range stops after its last frame instead of playing the demo to its end.
#pragma once

#include <cstdint>

#include "gfx/vga.h"

namespace host {

// Paces with the inner clock up to retrace last, which hands on frame last; the next retrace
// ends the program before any later frame is shown.
class LastFrameClock : public vga::Clock {
 public:
  LastFrameClock(vga::Clock& inner, std::uint64_t last) : inner_(inner), last_(last) {}
  void WaitFor(std::uint64_t retrace) override;

 private:
  vga::Clock& inner_;
  std::uint64_t last_;
};

}  // namespace host
