// The window back end: to be written.
#include <cstdio>

#include "host/run.h"

namespace host {

int RunInWindow(const Options&, vga::Backend&) {
  std::fputs("quentaribol: no window back end in this build; try --headless\n", stderr);
  return 1;
}

}  // namespace host
