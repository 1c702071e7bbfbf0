// What every output of a run is: a back end of the adapter that takes each frame the run shows,
// and Finish, which puts what it made under its name once the run has ended.
#pragma once

#include "gfx/vga.h"

namespace host {

class Output : public vga::Backend {
 public:
  // Completes the output and puts it under its name; throws HostError when it could not be
  // written, or when no frame of its range came (nothing is left under the name then). A failure
  // is thrown once: Finish after it, or after a failure thrown by a frame, does nothing.
  virtual void Finish() = 0;
};

}  // namespace host
