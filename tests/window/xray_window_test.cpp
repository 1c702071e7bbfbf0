// The X-ray keys in the window on a real X server (Xvfb, on a free display): C writes the frame
// on screen's colour table as a .gpl beside where F12 writes its PNG, and with the palette
// timeline open (T) a click on a column goes to that column's frame, which F12's file names.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "driver/entry.h"
#include "host/window/screen_picture.h"
#include "player/overlay.h"
#include "player/palette_file.h"
#include "player/palette_timeline_view.h"
#include "player/table_history.h"
#include "runtime/runtime.h"
#include "support/demo_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

class XrayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"}) {
      if (!qbtest::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    xvfb_ = std::make_unique<qbtest::Process>(
        qbtest::Command({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp",
                         "-screen", "0", "1280x1024x24"}));
    ::close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    char text[16] = {};
    if (::poll(&ready, 1, 10000) == 1 && ::read(fds[0], text, sizeof text - 1) > 0)
      display_ = ":" + std::string(text).substr(0, std::string(text).find('\n'));
    ::close(fds[0]);
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    if (xvfb_ != nullptr) {
      xvfb_->Signal(SIGTERM);
      xvfb_->WaitFor(milliseconds(5000));
    }
  }
  std::vector<std::string> Environment() const {
    return {"DISPLAY=" + display_, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QUENTARIBOL_HOLD_FRAME"};
  }
  bool Tool(std::vector<std::string> args) const {
    qbtest::Command command(std::move(args));
    command.env = Environment();
    qbtest::Process tool(command);
    return tool.started() && tool.WaitFor(qbtest::kPatience) == 0;
  }
  // Presses the key until the file appears (the window takes keys once it is up).
  bool KeyUntil(const std::string& key, const fs::path& file) const {
    const auto deadline = Clock::now() + qbtest::kPatience;
    while (Clock::now() < deadline) {
      if (!Tool({"xdotool", "key", key})) return false;
      for (int i = 0; i < 20; ++i) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(milliseconds(25));
      }
    }
    return false;
  }

  std::string display_;
  std::unique_ptr<qbtest::Process> xvfb_;
};

TEST_F(XrayWindow, SavesTheColourTableAndSeeksFromTheTimeline) {
  constexpr std::uint64_t kStart = 9001;
  runtime::SetDataDirectory(qbtest::DataDir());
  player::TableHistory history;
  ASSERT_EQ(history.Record(), 0);

  qbtest::Command command =
      qbtest::Quentaribol({"--start", std::to_string(kStart), "--paused", "--scale", "3"});
  command.env = Environment();
  command.dir = qbtest::TempDir();
  qbtest::Process demo(command);
  ASSERT_TRUE(demo.started());
  ASSERT_TRUE(
      Tool({"xdotool", "search", "--sync", "--name", "^QUENTARIBOL$", "windowmove", "0", "0"}));

  const fs::path gpl = demo.dir() / player::PaletteFileName(kStart);
  ASSERT_TRUE(KeyUntil("c", gpl)) << demo.err();
  EXPECT_EQ(qbtest::FileText(gpl), player::GimpPalette(history.table(kStart).data(), kStart));

  // Shift+F12: the screen, 960 x 720, written while the window goes on (its IHDR's width and
  // height, big-endian at bytes 16 to 23).
  const fs::path screen = demo.dir() / host::ScreenPictureName(kStart);
  ASSERT_TRUE(Tool({"xdotool", "key", "shift+F12"}));
  ASSERT_TRUE(qbtest::WaitUntil([&] { return fs::exists(screen); })) << demo.err();
  const std::string png = qbtest::FileText(screen);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x03\xC0\0\0\x02\xD0", 8));

  // 960 x 720, the picture moved up to leave the timeline's band below it.
  player::OpenPanels open;
  open.below = true;
  const player::Rect picture = player::PictureRect(960, 720, 320, 200, false, false, open);
  const player::Layout layout = player::LayoutFor(960, 720, picture, {}, open);
  ASSERT_TRUE(layout.band_below);
  const player::Rect& strip = layout.palette_timeline;
  const int column = 40;
  const std::uint64_t target =
      player::TimelineFirstFrame(kStart, strip.w, kDemoFrames) + static_cast<std::uint64_t>(column);
  ASSERT_NE(target, kStart);
  ASSERT_TRUE(Tool({"xdotool", "key", "t"}));
  std::this_thread::sleep_for(milliseconds(200));
  ASSERT_TRUE(Tool({"xdotool", "mousemove", std::to_string(strip.x + column),
                    std::to_string(strip.y + strip.h / 2), "click", "1"}));
  char name[48];
  std::snprintf(name, sizeof name, "quentaribol-frame-%06llu.png",
                static_cast<unsigned long long>(target));
  EXPECT_TRUE(KeyUntil("F12", demo.dir() / name)) << demo.err();

  ASSERT_TRUE(Tool({"xdotool", "key", "Escape"}));
  EXPECT_EQ(demo.WaitFor(qbtest::kPatience), 0) << demo.out() << demo.err();
}

}  // namespace
