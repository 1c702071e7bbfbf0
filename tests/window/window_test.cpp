// The window back end end to end: the quentaribol program on a real X server (Xvfb, started
// here on a free display), looked at through screenshots of the server's root window, driven
// with synthetic keys (xdotool), and without any display at all.
//
// For the shape of the window the display is held at the first all-white frame of the opening
// fade (QUENTARIBOL_HOLD_FRAME) while the demo runs on, so every screenshot knows what the
// picture must be: white, with black bars where the window's shape differs from the picture's.
// The root window's stipple around the window shows where the window ends. For the player, the
// screenshots are compared with the demo's own frames, computed here and scaled as the window
// scales them.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/power_on.h"
#include "gfx/vga.h"
#include "host/frame/sharp_scaler.h"
#include "player/overlay.h"
#include "runtime/runtime.h"
#include "support/demo_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kScreenW = 1280, kScreenH = 1024;

// The first frame whose colour table is all white, from the demo on the virtual clock.
std::uint64_t FirstWhiteFrame() {
  struct Finder : vga::Backend {
    std::uint64_t found = 0;
    void Show(const vga::Frame& frame) override {
      for (std::uint8_t c : frame.dac) {
        if (c != 63) return;
      }
      found = frame.number;
      throw runtime::ProgramEnd{0};
    }
  };
  Finder finder;
  qbtest::RunDemo(finder);
  return finder.found;
}

// Frames of the demo by number, from a run on the virtual clock.
std::map<std::uint64_t, vga::Frame> FramesAt(std::vector<std::uint64_t> numbers) {
  struct Keeper : vga::Backend {
    std::map<std::uint64_t, vga::Frame> frames;
    std::uint64_t last = 0;
    void Show(const vga::Frame& frame) override {
      if (frames.count(frame.number) != 0) frames[frame.number] = frame;
      if (frame.number == last) throw runtime::ProgramEnd{0};
    }
  } keeper;
  for (std::uint64_t n : numbers) {
    keeper.frames[n];
    keeper.last = std::max(keeper.last, n);
  }
  qbtest::RunDemo(keeper);
  PowerOn();
  return keeper.frames;
}

// A 320 x 200 frame as the window shows it at w x h: 0xRRGGBB a pixel.
std::vector<std::uint32_t> Scaled(const vga::Frame& frame, int w, int h) {
  const auto shown = player::ShownColours(frame.dac.data(), -1);
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = std::uint32_t{shown[i].r} << 16 | std::uint32_t{shown[i].g} << 8 | shown[i].b;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  host::SharpScaler(vga::kScreenWidth, vga::kScreenHeight, w, h)
      .Scale(frame.pixels.data(), colours, reinterpret_cast<std::uint8_t*>(out.data()), 4 * w);
  for (auto& p : out)
    p &= 0xFFFFFF;
  return out;
}

struct Rect {
  int x, y, w, h;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct Screenshot {
  std::vector<std::uint8_t> rgb;
  std::uint32_t at(int x, int y) const {
    const std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * kScreenW + x)];
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  }
};

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// What the screen must show for a window at `window` holding the white picture at `picture`:
// empty when it does, else the first difference.
std::string Mismatch(const Screenshot& shot, const Rect& window, const Rect& picture) {
  std::ostringstream why;
  for (int y = window.y; y < window.y + window.h; ++y) {
    for (int x = window.x; x < window.x + window.w; ++x) {
      const std::uint32_t want = picture.contains(x, y) ? kWhite : kBlack;
      if (shot.at(x, y) != want) {
        why << "pixel " << x << "," << y << " is " << std::hex << shot.at(x, y) << ", not " << want;
        return why.str();
      }
    }
  }
  // Just outside the window the root's stipple of black and white shows where it ends.
  auto stippled = [&](int x0, int y0, int dx, int dy, int n) {
    bool black = false, white = false, on_screen = false;
    for (int i = 0; i < n; ++i) {
      const int x = x0 + i * dx, y = y0 + i * dy;
      if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) continue;
      on_screen = true;
      black |= shot.at(x, y) == kBlack;
      white |= shot.at(x, y) == kWhite;
    }
    return !on_screen || (black && white);
  };
  if (!stippled(window.x, window.y - 1, 1, 0, window.w)) return "the window reaches higher";
  if (!stippled(window.x, window.y + window.h, 1, 0, window.w)) return "the window reaches lower";
  if (!stippled(window.x - 1, window.y, 0, 1, window.h)) return "the window reaches further left";
  if (!stippled(window.x + window.w, window.y, 0, 1, window.h)) {
    return "the window reaches further right";
  }
  return "";
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"Xvfb", "import", "xdotool"}) {
      if (!qbtest::OnPath(tool)) {
        missing_ = std::string(tool) + " is not installed (scripts/install-deps.sh)";
        return;
      }
    }
    hold_frame_ = FirstWhiteFrame();
    int fds[2];
    if (::pipe(fds) != 0) return;
    // -displayfd: the server picks a free display and writes its number to the pipe.
    xvfb_ = std::make_unique<qbtest::Process>(qbtest::Command(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-retro", "-nolisten", "tcp", "-screen", "0",
         std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24"}));
    ::close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    char text[16] = {};
    const int patience_ms = std::chrono::milliseconds(qbtest::kPatience).count();
    if (::poll(&ready, 1, patience_ms) == 1 && ::read(fds[0], text, sizeof text - 1) > 0) {
      display_ = ":" + std::string(text).substr(0, std::string(text).find('\n'));
    }
    ::close(fds[0]);
  }
  static void TearDownTestSuite() {
    if (xvfb_ != nullptr) {
      xvfb_->Signal(SIGTERM);
      xvfb_->WaitFor(milliseconds(5000));
      xvfb_.reset();
    }
  }
  void SetUp() override {
    if (!missing_.empty()) GTEST_SKIP() << missing_;
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    ASSERT_GT(hold_frame_, 0u) << "the opening fade never reaches white";
  }

  // With the display held at the white frame, or not (hold false: the player's own frames).
  std::vector<std::string> DisplayEnvironment(bool hold = true) const {
    return {
        "DISPLAY=" + display_, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
        hold ? "QUENTARIBOL_HOLD_FRAME=" + std::to_string(hold_frame_) : "QUENTARIBOL_HOLD_FRAME"};
  }

  // The demo in a directory of its own, where it saves its screenshots.
  std::unique_ptr<qbtest::Process> StartDemo(const std::vector<std::string>& options,
                                             bool hold = true) const {
    qbtest::Command demo = qbtest::Quentaribol(options);
    demo.env = DisplayEnvironment(hold);
    demo.dir = qbtest::TempDir();
    return std::make_unique<qbtest::Process>(demo);
  }

  // Runs a tool against the server and waits for it.
  bool Tool(std::vector<std::string> args) const {
    qbtest::Command command(std::move(args));
    command.env = DisplayEnvironment();
    qbtest::Process tool(command);
    return tool.started() && tool.WaitFor(qbtest::kPatience) == 0;
  }

  Screenshot Shoot() const {
    Screenshot shot;
    const fs::path file = qbtest::TempDir() / "root.rgb";
    if (Tool({"import", "-display", display_, "-window", "root", "-depth", "8",
              "rgb:" + file.string()})) {
      const std::string bytes = qbtest::FileText(file);
      shot.rgb.assign(bytes.begin(), bytes.end());
    }
    fs::remove_all(file.parent_path());
    return shot;
  }

  // Screenshots until `differs` finds nothing wrong with one; else what it found last.
  std::string Await(qbtest::Process& demo,
                    const std::function<std::string(const Screenshot&)>& differs) const {
    std::string why = "no screenshot";
    qbtest::WaitUntil([&] {
      if (!demo.Running()) {
        why = "the program ended first:\n" + demo.out() + demo.err();
        return true;
      }
      const Screenshot shot = Shoot();
      if (shot.rgb.size() == 3u * kScreenW * kScreenH) why = differs(shot);
      return why.empty();
    });
    return why;
  }

  // The window at `window` with the white picture at `picture`.
  std::string AwaitPicture(qbtest::Process& demo, const Rect& window, const Rect& picture) const {
    return Await(demo, [&](const Screenshot& shot) { return Mismatch(shot, window, picture); });
  }

  // The picture at `picture` is `want` and the rest of `screen` black. The information a key
  // shows fades 2.5 s after it.
  std::string AwaitFrame(qbtest::Process& demo, const Rect& screen, const Rect& picture,
                         const std::vector<std::uint32_t>& want) const {
    return Await(demo, [&](const Screenshot& shot) -> std::string {
      for (int y = screen.y; y < screen.y + screen.h; ++y) {
        for (int x = screen.x; x < screen.x + screen.w; ++x) {
          const std::uint32_t expected =
              picture.contains(x, y)
                  ? want[static_cast<std::size_t>(y - picture.y) * picture.w + x - picture.x]
                  : kBlack;
          if (shot.at(x, y) != expected) {
            std::ostringstream out;
            out << "pixel " << x << "," << y << " is " << std::hex << shot.at(x, y) << ", not "
                << expected;
            return out.str();
          }
        }
      }
      return "";
    });
  }

  static inline std::string missing_;
  static inline std::string display_;
  static inline std::uint64_t hold_frame_ = 0;
  static inline std::unique_ptr<qbtest::Process> xvfb_;
};

TEST_F(WindowTest, LetterboxesFollowsResizeSavesFrameAndQuitsOnEscape) {
  auto demo = StartDemo({});
  ASSERT_TRUE(demo->started());
  // 3 x 320 x 240, centred: the 4:3 picture fills it.
  const Rect window{160, 152, 960, 720};
  ASSERT_EQ(AwaitPicture(*demo, window, window), "");

  ASSERT_TRUE(Tool({"xdotool", "search", "--sync", "--name", "^QUENTARIBOL$", "windowsize", "1000",
                    "600", "windowmove", "0", "0", "mousemove", "500", "300"}));
  const Rect wide{0, 0, 1000, 600};
  EXPECT_EQ(AwaitPicture(*demo, wide, {100, 0, 800, 600}), "");

  char name[40];
  std::snprintf(name, sizeof name, "quentaribol-frame-%06llu.png",
                static_cast<unsigned long long>(hold_frame_));
  ASSERT_TRUE(Tool({"xdotool", "key", "F12"}));
  EXPECT_TRUE(qbtest::WaitUntil([&] { return fs::exists(demo->dir() / name); }));
  EXPECT_EQ(qbtest::FileText(demo->dir() / name).substr(1, 3), "PNG");

  ASSERT_TRUE(Tool({"xdotool", "key", "Escape"}));
  EXPECT_EQ(demo->WaitFor(qbtest::kPatience), 0) << demo->out() << demo->err();
  EXPECT_NE(demo->err().find(name), std::string::npos) << demo->err();
}

// Started as the desktop's menu starts it (no terminal, in the home), the saves go to the
// pictures directory that user-dirs.dirs names, and standard error says where each went.
TEST_F(WindowTest, FromTheMenuTheSavesGoToThePicturesDirectory) {
  const fs::path home = qbtest::TempDir();
  fs::create_directories(home / ".config");
  fs::create_directories(home / "Bilder");
  {
    std::ofstream dirs(home / ".config/user-dirs.dirs");
    dirs << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  }
  qbtest::Command command = qbtest::Quentaribol({});
  command.env = DisplayEnvironment();
  command.env.insert(command.env.end(), {"HOME=" + home.string(), "XDG_CONFIG_HOME"});
  command.dir = home;
  qbtest::Process demo(command);
  ASSERT_TRUE(demo.started());
  const Rect window{160, 152, 960, 720};
  ASSERT_EQ(AwaitPicture(demo, window, window), "");
  char number[8];
  std::snprintf(number, sizeof number, "%06llu", static_cast<unsigned long long>(hold_frame_));
  const std::string frame = std::string("quentaribol-frame-") + number;
  const std::vector<std::string> names = {frame + ".png", frame + ".gpl",
                                          std::string("quentaribol-screen-") + number + ".png"};
  ASSERT_TRUE(Tool(
      {"xdotool", "search", "--sync", "--name", "^QUENTARIBOL$", "key", "F12", "c", "shift+F12"}));
  for (const std::string& name : names)
    EXPECT_TRUE(qbtest::WaitUntil([&] { return fs::exists(home / "Bilder" / name); })) << name;
  ASSERT_TRUE(Tool({"xdotool", "key", "Escape"}));
  EXPECT_EQ(demo.WaitFor(qbtest::kPatience), 0) << demo.out() << demo.err();
  for (const std::string& name : names) {
    EXPECT_FALSE(fs::exists(home / name)) << name;
    EXPECT_NE(demo.err().find("wrote " + (home / "Bilder" / name).string()), std::string::npos)
        << demo.err();
  }
  fs::remove_all(home);
}

TEST_F(WindowTest, SquarePixelsLetterboxTheTextScreenAndSigtermQuits) {
  auto demo = StartDemo({"--aspect", "1:1", "--scale", "2"});
  ASSERT_TRUE(demo->started());
  // 2 x 320 x 200, centred; 720 x 400 text with square pixels is wider than that.
  const Rect window{320, 312, 640, 400};
  EXPECT_EQ(AwaitPicture(*demo, window, {320, 334, 640, 356}), "");
  demo->Signal(SIGTERM);
  EXPECT_EQ(demo->WaitFor(qbtest::kPatience), 0) << demo->out() << demo->err();
  EXPECT_EQ(demo->out(), "");
}

// The run time's report reaches standard output once, from the window's run as from a headless
// one, and the status is its number.
TEST_F(WindowTest, ARunTimeErrorIsReportedOnceWithItsStatus) {
  const fs::path data = qbtest::TempDir();
  qbtest::CopyData(data);
  fs::remove(data / "mirran.004");
  auto demo = StartDemo({"--data", data.string()});
  ASSERT_TRUE(demo->started());
  EXPECT_EQ(demo->WaitFor(qbtest::kPatience), 2) << demo->err();
  EXPECT_EQ(demo->out(), "Runtime error 002 at LoadFont(mirran.004).\n");
}

// The window's outputs are a headless run's over the range: from the first frame, or from a
// start that the run reaches unseen, each frame's X-ray read against the frame before it.
TEST_F(WindowTest, RangeEndsThePlayAfterItsLastFrameWithTheOutputsOfAHeadlessRun) {
  struct Case {
    const char* range;
    std::vector<std::string> start;
  };
  for (const Case& c : {Case{"1-140", {}}, Case{"8613-8630", {"--start", "8613"}}}) {
    SCOPED_TRACE(c.range);
    std::vector<std::string> options = {"--range", c.range,     "--hashes",
                                        "hashes",  "--explain", "explain"};
    options.insert(options.end(), c.start.begin(), c.start.end());
    auto demo = StartDemo(options);
    ASSERT_TRUE(demo->started());
    EXPECT_EQ(demo->WaitFor(qbtest::kPatience), 0) << demo->out() << demo->err();
    const fs::path headless = qbtest::TempDir();
    auto r = qbtest::RunProgram({"--data", qbtest::DataDir().string(), "--headless", "--range",
                                 c.range, "--hashes", (headless / "hashes").string(), "--explain",
                                 (headless / "explain").string()});
    ASSERT_EQ(r.status, 0);
    for (const char* output : {"hashes", "explain"}) {
      EXPECT_EQ(qbtest::FileText(demo->dir() / output), qbtest::FileText(headless / output))
          << output;
    }
    fs::remove_all(headless);
  }
}

TEST_F(WindowTest, StartsPausedAtAFrameAndStepsByKey) {
  auto frames = FramesAt({12000, 12001});
  auto demo = StartDemo({"--start", "12000", "--paused"}, false);
  ASSERT_TRUE(demo->started());
  const Rect window{160, 152, 960, 720};
  const auto at_12000 = Scaled(frames[12000], 960, 720);
  ASSERT_EQ(AwaitFrame(*demo, window, window, at_12000), "");
  ASSERT_TRUE(Tool({"xdotool", "search", "--sync", "--name", "^QUENTARIBOL$", "key", "Right"}));
  EXPECT_EQ(AwaitFrame(*demo, window, window, Scaled(frames[12001], 960, 720)), "");
  ASSERT_TRUE(Tool({"xdotool", "key", "Left"}));
  EXPECT_EQ(AwaitFrame(*demo, window, window, at_12000), "");
  ASSERT_TRUE(Tool({"xdotool", "key", "q"}));
  EXPECT_EQ(demo->WaitFor(qbtest::kPatience), 0) << demo->out() << demo->err();
}

// G's prompt takes what is typed after the G, not the G's own text; what is not a frame or a time
// is refused, not read as its digits (120e1 would be frame 1201), and Esc leaves the frame
// where it was.
TEST_F(WindowTest, PromptGoesToTheFrameTypedAndRefusesLetters) {
  auto frames = FramesAt({12000, 12001});
  auto demo = StartDemo({"--start", "12000", "--paused"}, false);
  ASSERT_TRUE(demo->started());
  const Rect window{160, 152, 960, 720};
  ASSERT_EQ(AwaitFrame(*demo, window, window, Scaled(frames[12000], 960, 720)), "");
  ASSERT_TRUE(Tool({"xdotool", "search", "--sync", "--name", "^QUENTARIBOL$", "key", "g", "1", "2",
                    "0", "e", "1", "Return", "Escape", "Right"}));
  EXPECT_EQ(AwaitFrame(*demo, window, window, Scaled(frames[12001], 960, 720)), "");
  ASSERT_TRUE(Tool({"xdotool", "key", "g", "1", "2", "0", "0", "0", "Return"}));
  EXPECT_EQ(AwaitFrame(*demo, window, window, Scaled(frames[12000], 960, 720)), "");
  ASSERT_TRUE(Tool({"xdotool", "key", "q"}));
  EXPECT_EQ(demo->WaitFor(qbtest::kPatience), 0) << demo->out() << demo->err();
}

TEST_F(WindowTest, FullScreenLetterboxesIntoTheWholeScreen) {
  auto frames = FramesAt({12000});
  auto demo = StartDemo({"--start", "12000", "--paused", "--fullscreen"}, false);
  ASSERT_TRUE(demo->started());
  // No window manager on this server: the window itself is made to cover the screen, and the
  // 4:3 picture sits in it whole, between bars above and below.
  const Rect screen{0, 0, kScreenW, kScreenH}, picture{0, 32, 1280, 960};
  EXPECT_EQ(AwaitFrame(*demo, screen, picture, Scaled(frames[12000], 1280, 960)), "");
  ASSERT_TRUE(Tool({"xdotool", "search", "--sync", "--name", "^QUENTARIBOL$", "key", "f"}));
  const Rect window{0, 0, 960, 720};
  EXPECT_EQ(AwaitFrame(*demo, window, window, Scaled(frames[12000], 960, 720)), "");
  ASSERT_TRUE(Tool({"xdotool", "key", "Escape"}));
  EXPECT_EQ(demo->WaitFor(qbtest::kPatience), 0) << demo->out() << demo->err();
}

// The hash lines of a window run with everything the player draws (the pinned information, the
// palette view with a blinking mark, the help card, refused seeks and speed changes with their
// note) are those of a headless run.
TEST_F(WindowTest, OverlaysNeverReachTheOutputs) {
  const fs::path dir = qbtest::TempDir();
  const std::string range = "9000-9700";
  ASSERT_EQ(qbtest::RunProgram({"--data", qbtest::DataDir().string(), "--headless", "--hashes",
                                (dir / "headless.txt").string(), "--range", range})
                .status,
            0);
  // The frames' pictures show how far the run has come: the hash lines reach the file only at
  // its end.
  auto demo = StartDemo({"--start", "9000", "--paused", "--hashes", (dir / "window.txt").string(),
                         "--png", (dir / "frames").string(), "--range", range});
  ASSERT_TRUE(demo->started());
  ASSERT_TRUE(Tool({"xdotool", "search", "--sync", "--name", "^QUENTARIBOL$", "key", "Tab", "p",
                    "period", "Left", "bracketright", "Next"}));
  // An entry of the palette view (at the window's top right), then the help card; steps and
  // play on.
  ASSERT_TRUE(Tool({"xdotool", "mousemove", "1000", "200", "click", "1", "key", "h", "period",
                    "period", "space"}));
  // Frames 9000 to 9003 are the steps; once 9010 is written the run has played on.
  EXPECT_TRUE(qbtest::WaitUntil([&] { return fs::exists(dir / "frames" / "frame-009010.png"); }));
  ASSERT_TRUE(Tool({"xdotool", "key", "q"}));
  EXPECT_EQ(demo->WaitFor(qbtest::kPatience), 0) << demo->err();
  const std::string lines = qbtest::FileText(dir / "window.txt");
  const std::string headless = qbtest::FileText(dir / "headless.txt");
  EXPECT_GE(std::count(lines.begin(), lines.end(), '\n'), 11);
  EXPECT_EQ(headless.substr(0, lines.size()), lines);
  fs::remove_all(dir);
}

TEST(WindowWithoutDisplay, SaysSoOnOneLineAndEndsWithStatusOne) {
  qbtest::Command command = qbtest::Quentaribol({});
  command.env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  qbtest::Process demo(command);
  ASSERT_TRUE(demo.started());
  EXPECT_EQ(demo.WaitFor(qbtest::kPatience), 1);
  const std::string err = demo.err();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("quentaribol: ", 0), 0u) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

}  // namespace
