// The demo program under the host.
#include "host/app/run.h"

#include "driver/entry.h"
#include "runtime/runtime.h"

namespace host {

int RunDemoProgram() {
  try {
    DemoMain();
    return 0;
  } catch (const runtime::ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace host
