// The progress line: its text, how often it is drawn, and the program showing it on a terminal
// and nowhere else.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>

#include <chrono>

#include "driver/entry.h"
#include "host/output/progress_line.h"
#include "support/process.h"

namespace {

TEST(Progress, TextSaysTheFrameDoneTotalSpeedAndTimeLeft) {
  const struct {
    std::uint64_t frame, done, total;
    double wall_s;
    const char* text;
  } cases[] = {
      {0, 0, 25481, 0.0, "frame 0 of 25481 (0.0%)"},
      {7009, 7009, 25481, 10.0, "frame 7009 of 25481 (27.5%), 10.0x real time, 0:26 left"},
      {701, 701, 25481, 20.0, "frame 701 of 25481 (2.8%), 0.5x real time, 11:47 left"},
      {140, 140, 140, 0.5, "frame 140 of 140 (100.0%), 4.0x real time, 0:00 left"},
      // A range from elsewhere: the frame's own number, then how far into the range.
      {21010, 1011, 4000, 0.0, "frame 21010 (1011 of 4000, 25.3%)"},
      {23999, 4000, 4000, 2.0, "frame 23999 (4000 of 4000, 100.0%), 28.5x real time, 0:00 left"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::ProgressText(c.frame, c.done, c.total, c.wall_s), c.text);
}

TEST(Progress, TotalIsTheRangeWithinTheRun) {
  EXPECT_EQ(host::FramesIn({}), kDemoFrames);
  EXPECT_EQ(host::FramesIn({100, 199}), 100u);
  EXPECT_EQ(host::FramesIn({25000, UINT64_MAX}), 482u);
  EXPECT_EQ(host::FramesIn({25000, 90000}), 482u);
  EXPECT_EQ(host::FramesIn({30000, 40000}), 0u);
}

std::string drawn(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;)
    text.push_back(static_cast<char>(c));
  return text;
}

// On a clock the test steps: counts only frames of its range, draws nothing before a tenth of a
// second has passed, then at most once a tenth of a second, blanks what a longer line left, and
// ends its line only when it drew one.
TEST(Progress, RedrawsInPlaceAtMostTenTimesASecond) {
  using std::chrono::milliseconds;
  std::chrono::steady_clock::time_point now{};
  const host::WallClock clock = [&now] { return now; };
  vga::Frame frame;
  {
    std::FILE* out = std::tmpfile();
    host::ProgressLine line({1, 1000}, out, clock);
    for (std::uint64_t n = 1; n <= 1000; ++n) {
      frame.number = n;
      line.Show(frame);
      now += milliseconds(99) / 1000;
    }
    line.Finish();
    EXPECT_EQ(drawn(out), "");
    std::fclose(out);
  }
  std::FILE* out = std::tmpfile();
  host::ProgressLine line({11, 20}, out, clock);
  for (std::uint64_t n = 1; n <= 30; ++n) {
    frame.number = n;
    line.Show(frame);
    if (n == 12) now += std::chrono::seconds(100000);  // frame 13 is drawn
    if (n == 13) now += milliseconds(99);              // 14 is not
    if (n == 14) now += milliseconds(1);               // 15 is
  }
  line.Finish();
  EXPECT_EQ(drawn(out),
            "\rframe 13 (3 of 10, 30.0%), 0.0x real time, 3888:53 left"
            "\rframe 15 (5 of 10, 50.0%), 0.0x real time, 1666:40 left"
            "\rframe 20 (10 of 10, 100.0%), 0.0x real time, 0:00 left \n");
  std::fclose(out);
}

TEST(ProgressProgram, NothingWhenStandardErrorIsNoTerminal) {
  const auto r = qbtest::Run(qbtest::Quentaribol({"--headless", "--hashes", "/dev/null"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

TEST(ProgressProgram, DrawnOnATerminal) {
  if (!qbtest::OnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is needed (apt-get install ffmpeg)";
  int terminal = -1, program_side = -1;
  ASSERT_EQ(::openpty(&terminal, &program_side, nullptr, nullptr, nullptr), 0);
  const auto video = qbtest::TempDir() / "v.mp4";
  qbtest::Command command = qbtest::Quentaribol(
      {"--headless", "--record", video.string(), "--range", "1-400", "--scale", "1"});
  command.stderr_fd = program_side;
  const auto start = std::chrono::steady_clock::now();
  const auto started = qbtest::Start(command);
  ::close(program_side);
  std::string text;
  char buffer[4096];
  // Read until the program's end closes the terminal's other side.
  for (;;) {
    pollfd p{terminal, POLLIN, 0};
    if (::poll(&p, 1, 20000) <= 0) break;
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  const auto r = qbtest::Wait(started);
  const double wall_s =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::close(terminal);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(text.find("\rframe "), std::string::npos) << text;
  EXPECT_NE(text.find(" of 400 ("), std::string::npos) << text;
  EXPECT_NE(text.find("frame 400 of 400 (100.0%)"), std::string::npos) << text;
  EXPECT_LE(std::count(text.begin(), text.end(), '\r'), 2 + static_cast<long>(wall_s * 10)) << text;
}

}  // namespace
