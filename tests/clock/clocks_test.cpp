// The headless clocks: the virtual clock ends the program at the first retrace after a quit, and
// the clock of a range passes retraces on up to its last frame and ends the program at the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/clock/last_frame_clock.h"
#include "host/clock/quit.h"
#include "host/clock/virtual_clock.h"
#include "runtime/runtime.h"

namespace {

// The retraces it was asked to wait for, in order.
class Counting : public vga::Clock {
 public:
  void WaitFor(std::uint64_t retrace) override { retraces.push_back(retrace); }
  std::vector<std::uint64_t> retraces;
};

// The status the program ends with at this retrace, or -1 when it goes on.
int end_status(vga::Clock& clock, std::uint64_t retrace) {
  try {
    clock.WaitFor(retrace);
  } catch (const runtime::ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

TEST(LastFrameClock, PassesRetracesOnUpToTheLastThenEndsTheProgram) {
  for (const std::uint64_t last : {std::uint64_t{1}, std::uint64_t{3}, std::uint64_t{25481}}) {
    SCOPED_TRACE(last);
    Counting inner;
    host::LastFrameClock clock(inner, last);
    std::vector<std::uint64_t> expected;
    for (std::uint64_t n = last > 3 ? last - 2 : 1; n <= last; ++n) {
      ASSERT_EQ(end_status(clock, n), -1) << n;
      expected.push_back(n);
    }
    EXPECT_EQ(end_status(clock, last + 1), 0);
    EXPECT_EQ(inner.retraces, expected);  // the retrace past the last never reaches the inner one
  }
}

TEST(VirtualClock, EndsTheProgramAtTheFirstRetraceAfterAQuit) {
  host::QuitRequested().store(false);
  host::VirtualClock clock;
  for (std::uint64_t n = 1; n <= 3; ++n)
    EXPECT_EQ(end_status(clock, n), -1) << n;
  host::QuitRequested().store(true);
  EXPECT_EQ(end_status(clock, 4), 0);
  EXPECT_EQ(end_status(clock, 5), 0);
  host::QuitRequested().store(false);
}

}  // namespace
