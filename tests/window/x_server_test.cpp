// The window against what an X server may do under it: go away while the demo plays with outputs
// attached, or let the window grow beyond what a surface or a texture can hold; and a reader of
// the window's hash lines that reads them as they come. Each test starts its own Xvfb, since one
// of them kills it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/demo_fixture.h"
#include "support/process.h"
#include "support/x_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kScreenW = 1280, kScreenH = 1024;

bool HasTools() {
  return qbtest::OnPath("Xvfb") && qbtest::OnPath("xdotool") && qbtest::OnPath("import");
}

// Standard error without the list of suppressions that a sanitizer build's leak checker adds.
std::string OwnWords(std::string err) {
  const auto suppressions =
      err.find("-----------------------------------------------------\nSuppressions used:");
  if (suppressions != std::string::npos) err.erase(suppressions);
  return err;
}

std::vector<fs::path> PartFiles(const fs::path& dir) {
  std::vector<fs::path> parts;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".part") parts.push_back(entry.path().filename());
  }
  return parts;
}

// Trials alternate the containers: an .mp4 is only playable once finished, an .mkv is the
// largest temporary. Small videos, so that the encoder keeps up even in a sanitizer build and the
// quit's grace is never what ends it.
TEST(LostDisplay, EndsLikeAQuitOnOneLineWithEveryOutputFinished) {
  if (!HasTools()) GTEST_SKIP() << "Xvfb, xdotool or import is not installed";
  const fs::path reference = qbtest::TempDir() / "headless.txt";
  ASSERT_EQ(qbtest::RunProgram({"--data", qbtest::DataDir().string(), "--headless", "--range",
                                "1-2000", "--hashes", reference.string()})
                .status,
            0);
  const std::string headless = qbtest::FileText(reference);
  for (const char* video : {"rec.mp4", "rec.mkv", "rec.mp4", "rec.mkv"}) {
    SCOPED_TRACE(video);
    qbtest::XServer x(kScreenW, kScreenH);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    qbtest::Command command =
        x.With(qbtest::Quentaribol({"--hashes", "hashes.txt", "--record", video, "--scale", "1"}));
    command.dir = qbtest::TempDir();
    qbtest::Process demo(command);
    ASSERT_TRUE(demo.started());
    // Killed while frames flow into both outputs: once ffmpeg has begun the video's temporary.
    ASSERT_TRUE(x.Tool({"xdotool", "search", "--sync", "--name", "^QUENTARIBOL$"}));
    ASSERT_TRUE(qbtest::WaitUntil([&] {
      for (const fs::path& part : PartFiles(demo.dir())) {
        std::error_code ec;
        if (part.string().starts_with(video) && fs::file_size(demo.dir() / part, ec) > 0 && !ec)
          return true;
      }
      return false;
    })) << demo.err();
    x.Kill();

    EXPECT_EQ(demo.WaitFor(qbtest::kPatience), 1) << demo.err();
    // On a starved machine ffmpeg may not finish the frames it holds within the two seconds a
    // quit gives it: then it is stopped and the video is given up, as after any quit, in a line
    // of its own.
    const std::string lost = "quentaribol: the display went away\n";
    const std::string gave_up =
        "quentaribol: ffmpeg did not finish in time after the quit; it was "
        "stopped, and " +
        std::string(video) + " was not written\n";
    const std::string said = OwnWords(demo.err());
    EXPECT_TRUE(said == lost || said == lost + gave_up) << said;
    EXPECT_EQ(PartFiles(demo.dir()), std::vector<fs::path>{});
    const std::string lines = qbtest::FileText(demo.dir() / "hashes.txt");
    const auto frames = std::count(lines.begin(), lines.end(), '\n');
    EXPECT_GT(frames, 0);
    EXPECT_EQ(headless.substr(0, lines.size()), lines);
    if (said == lost) {
      EXPECT_EQ(qbtest::Probe(demo.dir() / video)["nb_read_frames"], std::to_string(frames));
    } else {
      EXPECT_FALSE(fs::exists(demo.dir() / video));
    }
    fs::remove_all(demo.dir());
  }
  fs::remove_all(reference.parent_path());
}

// A window paused at a frame shows that one frame: its hash line and its X-ray reach FIFOs'
// readers while the window still runs, not only when the run ends; so do the lines of steps
// made in quick succession, the last of them with no write after it.
TEST(LiveStream, AWindowsLinesReachTheirReadersAsTheyCome) {
  if (!HasTools()) GTEST_SKIP() << "Xvfb, xdotool or import is not installed";
  struct Stream {
    const char* option;
    std::string line_of_100, line_of_103;
    int reader = -1;
    std::string lines;
  };
  Stream streams[] = {{"--hashes", "100 ", "\n103 ", -1, ""},
                      {"--explain", "{\"frame\": 100,", "{\"frame\": 103,", -1, ""}};
  const fs::path dir = qbtest::TempDir();
  std::vector<std::string> options = {"--start", "100", "--paused"};
  for (Stream& stream : streams) {
    const fs::path fifo = dir / (stream.option + 2);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    stream.reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(stream.reader, 0);
    options.insert(options.end(), {stream.option, fifo.string()});
  }
  qbtest::XServer x(kScreenW, kScreenH);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  qbtest::Process demo(x.With(qbtest::Quentaribol(options)));
  ASSERT_TRUE(demo.started());
  // Until every reader has a line holding `wanted` of its stream, or the program ended.
  const auto await = [&](std::string Stream::*wanted) {
    return qbtest::WaitUntil([&] {
      bool all = true;
      for (Stream& stream : streams) {
        char bytes[4096];
        const ssize_t n = ::read(stream.reader, bytes, sizeof bytes);
        if (n > 0) stream.lines.append(bytes, static_cast<std::size_t>(n));
        all = all && stream.lines.find(stream.*wanted) != std::string::npos;
      }
      return all || !demo.Running();
    });
  };
  EXPECT_TRUE(await(&Stream::line_of_100)) << demo.err();
  EXPECT_TRUE(demo.Running()) << demo.err();
  for (const Stream& stream : streams)
    EXPECT_EQ(stream.lines.rfind(stream.line_of_100, 0), 0u) << stream.lines;
  ASSERT_TRUE(x.Tool({"xdotool", "search", "--sync", "--name", "^QUENTARIBOL$"}));
  ASSERT_TRUE(x.Tool({"xdotool", "key", "period", "period", "period"}));
  EXPECT_TRUE(await(&Stream::line_of_103)) << demo.err();
  EXPECT_TRUE(demo.Running()) << demo.err();
  ASSERT_TRUE(x.Tool({"xdotool", "key", "Escape"}));
  EXPECT_EQ(demo.WaitFor(qbtest::kPatience), 0) << demo.err();
  for (const Stream& stream : streams)
    ::close(stream.reader);
  fs::remove_all(dir);
}

// The demo run whole on the virtual clock, for the frames of its opening fade.
class HugeWindow : public qbtest::DemoTest {
 protected:
  // The first frame whose colour table is all white.
  std::uint64_t FirstWhiteFrame() {
    qbtest::RunDemo(recorder);
    const auto white =
        std::find_if(recorder.dacs.begin(), recorder.dacs.end(), [](const auto& dac) {
          return std::all_of(dac.begin(), dac.end(), [](std::uint8_t c) { return c == 63; });
        });
    return white == recorder.dacs.end() ? 0 : white - recorder.dacs.begin() + 1;
  }
};

// Drawing a picture of the renderer's largest texture takes seconds on a busy machine, and
// minutes on two processors shared by dozens of busy ones: the huge window's deadlines are only
// for a program that never gets there, or never quits.
constexpr std::chrono::minutes kHugePatience{5};

// Whether the whole screen shows white: the top left of a window larger than the screen, with the
// white picture filling it.
bool ScreenTurnsWhite(const qbtest::XServer& x) {
  const fs::path file = qbtest::TempDir() / "root.rgb";
  bool white = false;
  for (const auto deadline = Clock::now() + kHugePatience; !white && Clock::now() < deadline;
       std::this_thread::sleep_for(milliseconds(100))) {
    if (!x.Tool({"import", "-display", x.display(), "-window", "root", "-depth", "8",
                 "rgb:" + file.string()})) {
      continue;
    }
    const std::string rgb = qbtest::FileText(file);
    white = rgb.size() == 3u * kScreenW * kScreenH &&
            std::all_of(rgb.begin(), rgb.end(), [](char c) { return c == '\xFF'; });
  }
  fs::remove_all(file.parent_path());
  return white;
}

struct HugeCase {
  const char* renderer;  // an SDL_RENDER_DRIVER entry of the environment
  bool whole_window;     // the top left shows the picture too
};

// 23200 x 17400 is beyond a surface of 32-bit pixels (2^31 bytes) and beyond the renderer's
// largest texture: the window's surface gives way to a renderer, and a renderer asked for by name
// scales a picture of its largest texture's size. OpenGL on llvmpipe reaches only 16384 rows of
// the window from its bottom, so there the top left stays black.
TEST_F(HugeWindow, KeepsPresentingThePictureScaledByTheRenderer) {
  if (!HasTools()) GTEST_SKIP() << "Xvfb, xdotool or import is not installed";
  const std::uint64_t white = FirstWhiteFrame();
  ASSERT_GT(white, 0u);
  for (const HugeCase& c :
       {HugeCase{"SDL_RENDER_DRIVER", true}, HugeCase{"SDL_RENDER_DRIVER=opengl", false}}) {
    SCOPED_TRACE(c.renderer);
    qbtest::XServer x(kScreenW, kScreenH);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    // Mesa's driver, loaded here on purpose, does not free all it holds (sanitizer builds).
    // Paused at the white frame, so that the first picture drawn at the huge size is white: each
    // takes seconds in software on a busy machine.
    qbtest::Process demo(x.With(qbtest::Quentaribol({"--start", std::to_string(white), "--paused"}),
                                {c.renderer, "ASAN_OPTIONS=detect_leaks=0"}));
    ASSERT_TRUE(demo.started());
    ASSERT_TRUE(x.Tool({"xdotool", "search", "--sync", "--name", "^QUENTARIBOL$", "windowmove", "0",
                        "0", "windowsize", "23200", "17400"}));
    if (c.whole_window) {
      EXPECT_TRUE(ScreenTurnsWhite(x)) << demo.err();
    } else {
      std::this_thread::sleep_for(milliseconds(2000));
    }
    ASSERT_TRUE(demo.Running()) << demo.err();
    ASSERT_TRUE(x.Tool({"xdotool", "key", "Escape"}));
    EXPECT_EQ(demo.WaitFor(kHugePatience), 0) << demo.err();
    EXPECT_EQ(demo.err(), "");
  }
}

}  // namespace
