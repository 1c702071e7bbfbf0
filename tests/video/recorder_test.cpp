// Video recording: the pictures the recorder makes (sharp across, one smooth step down, the
// text screen fitted, BT.601 colours), and the program's recordings as ffprobe and ffmpeg read
// them back: every frame of the range at the display's rate, the pictures themselves, a
// recording cut short by a signal, and the one-line failures.
#include <signal.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "driver/entry.h"
#include "host/video/ffmpeg_command.h"
#include "host/video/video_picture.h"
#include "support/demo_fixture.h"
#include "support/process.h"

namespace {

using host::PipeFormat;
using host::VideoFormat;
using host::VideoPicture;

vga::Frame graphics_frame() {
  vga::Frame frame;
  frame.mode = vga::kModeGraphics;
  frame.dac = qbtest::DistinctPalette();
  return frame;
}

std::array<std::uint8_t, 3> rgb_at(const std::vector<std::uint8_t>& rgb, int w, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

std::array<std::uint8_t, 3> colour(const vga::Frame& frame, int index) {
  return {host::Expand6To8(frame.dac[3 * index]), host::Expand6To8(frame.dac[3 * index + 1]),
          host::Expand6To8(frame.dac[3 * index + 2])};
}

TEST(VideoLayout, SizesByFormatScaleAndAspect) {
  const struct {
    VideoFormat format;
    int scale;
    bool square;
    int out_w, out_h, grid_w, grid_h;
  } cases[] = {
      {VideoFormat::kMp4, 0, false, 960, 720, 960, 800},
      {VideoFormat::kGif, 0, false, 640, 480, 640, 600},
      {VideoFormat::kWebm, 4, false, 1280, 960, 1280, 1000},
      {VideoFormat::kMkv, 2, true, 640, 400, 640, 400},
      {VideoFormat::kMp4, 1, true, 320, 200, 320, 200},
  };
  for (const auto& c : cases) {
    const host::VideoLayout l = host::LayoutFor(c.format, c.scale, c.square);
    EXPECT_EQ(l.out_w, c.out_w) << c.scale;
    EXPECT_EQ(l.out_h, c.out_h) << c.scale;
    EXPECT_EQ(l.grid_w, c.grid_w) << c.scale;
    EXPECT_EQ(l.grid_h, c.grid_h) << c.scale;
  }
}

TEST(VideoPicture, SquarePixelsAreExactCopies) {
  vga::Frame frame = graphics_frame();
  for (int i = 0; i < vga::kScreenBytes; ++i)
    frame.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  const host::VideoLayout layout = host::LayoutFor(VideoFormat::kMkv, 2, true);
  VideoPicture picture(layout, true, PipeFormat::kRgb24);
  const std::vector<std::uint8_t>& rgb = picture.Render(frame);
  ASSERT_EQ(rgb.size(), 640u * 400u * 3u);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(rgb_at(rgb, 640, x, y), colour(frame, frame.pixels[(y / 2) * 320 + x / 2]))
          << x << "," << y;
    }
  }
}

// 4:3 at 960 x 720: each column three times over, crisp; each of the 200 rows 3.6 rows high, as
// pure rows with at most one mixed row between two of them.
TEST(VideoPicture, FourThirdsIsSharpAcrossAndOneSmoothStepDown) {
  vga::Frame frame = graphics_frame();
  for (int i = 0; i < vga::kScreenBytes; ++i)
    frame.pixels[i] = static_cast<std::uint8_t>((i / 320) % 2 == 0 ? 1 + (i % 320) % 2 : 3);
  const host::VideoLayout layout = host::LayoutFor(VideoFormat::kMp4, 0, false);
  VideoPicture picture(layout, false, PipeFormat::kRgb24);
  const std::vector<std::uint8_t>& rgb = picture.Render(frame);
  const auto a = colour(frame, 1), b = colour(frame, 2), c = colour(frame, 3);
  // Row by row: which source row a pure row shows (0 for the even rows, 1 for the odd), or -1.
  std::vector<int> kinds;
  for (int y = 0; y < layout.out_h; ++y) {
    const auto left = rgb_at(rgb, layout.out_w, 0, y);
    int kind = -1;
    if (left == a) {
      kind = 0;
      for (int x = 0; x < layout.out_w; ++x)
        ASSERT_EQ(rgb_at(rgb, layout.out_w, x, y), (x / 3) % 2 == 0 ? a : b) << x << "," << y;
    } else if (left == c) {
      kind = 1;
    }
    kinds.push_back(kind);
  }
  EXPECT_EQ(kinds.front(), 0);
  EXPECT_EQ(kinds.back(), 1);
  int runs = 0;
  for (std::size_t y = 0; y < kinds.size(); ++y) {
    if (kinds[y] < 0) {
      ASSERT_GT(y, 0u);
      EXPECT_GE(kinds[y - 1], 0) << "two mixed rows at " << y;
      continue;
    }
    if (y == 0 || kinds[y] != kinds[y - 1]) ++runs;
  }
  EXPECT_EQ(runs, 200);  // every source row shows, in order, as pure rows
}

TEST(VideoPicture, YuvIsBt601LimitedRange) {
  const struct {
    std::uint8_t r, g, b;  // 6-bit
    int y, u, v;
  } cases[] = {
      {0, 0, 0, 16, 128, 128}, {63, 63, 63, 235, 128, 128}, {63, 0, 0, 81, 90, 240},
      {0, 63, 0, 145, 54, 34}, {0, 0, 63, 41, 240, 110},
  };
  const host::VideoLayout layout = host::LayoutFor(VideoFormat::kMp4, 1, false);
  VideoPicture picture(layout, false, PipeFormat::kYuv420);
  for (const auto& c : cases) {
    vga::Frame frame = graphics_frame();
    frame.pixels.fill(9);
    frame.dac[27] = c.r;
    frame.dac[28] = c.g;
    frame.dac[29] = c.b;
    const std::vector<std::uint8_t>& yuv = picture.Render(frame);
    const std::size_t luma = 320u * 240u, chroma = luma / 4;
    ASSERT_EQ(yuv.size(), luma + 2 * chroma);
    const std::set<int> ys(yuv.begin(), yuv.begin() + luma);
    const std::set<int> us(yuv.begin() + luma, yuv.begin() + luma + chroma);
    const std::set<int> vs(yuv.begin() + luma + chroma, yuv.end());
    EXPECT_EQ(ys, std::set<int>{c.y}) << int{c.r} << " " << int{c.g} << " " << int{c.b};
    EXPECT_EQ(us, std::set<int>{c.u}) << int{c.r} << " " << int{c.g} << " " << int{c.b};
    EXPECT_EQ(vs, std::set<int>{c.v}) << int{c.r} << " " << int{c.g} << " " << int{c.b};
  }
}

// The YUV pictures of a frame that uses every colour, byte for byte as the recorder has made them
// since its colours were checked against ffmpeg's decoding (FNV-1a of each picture): the rows
// mixed, the chroma samples averaged and every rounding, at even and odd widths and both aspects,
// so that a faster way of making them is the same way.
TEST(VideoPicture, YuvPicturesKeepTheirBytes) {
  vga::Frame frame = graphics_frame();
  for (int i = 0; i < vga::kScreenBytes; ++i)
    frame.pixels[i] = static_cast<std::uint8_t>(i * 7 + (i / 320) * 13 + (i / 1280));
  const struct {
    int scale;
    bool square;
    std::uint64_t fnv;
  } cases[] = {
      {1, false, 0xe30ac772504a08f1}, {2, false, 0x98d983a430ff9924},
      {3, false, 0x205f109e61805a94}, {4, false, 0x5fbb050fd5a787b7},
      {5, false, 0x8e8011b615806487}, {7, false, 0xbd7390a989b36fe3},
      {1, true, 0x9f52da8fbdb2df96},  {2, true, 0xb7ec7c541fbcb2b2},
      {3, true, 0xdeb01ebc0aa2263d},  {4, true, 0x080a5f6e65ed9699},
      {5, true, 0x52016f21a805d302},  {7, true, 0xd432f284b21489e7},
  };
  for (const auto& c : cases) {
    VideoPicture picture(host::LayoutFor(VideoFormat::kMp4, c.scale, c.square), c.square,
                         PipeFormat::kYuv420);
    std::uint64_t fnv = 14695981039346656037ull;
    for (const std::uint8_t byte : picture.Render(frame))
      fnv = (fnv ^ byte) * 1099511628211ull;
    EXPECT_EQ(fnv, c.fnv) << "--scale " << c.scale << (c.square ? " 1:1" : " 4:3") << ": 0x"
                          << std::hex << fnv;
  }
}

// The text screen fills a 4:3 picture as it filled the monitor; with square pixels it keeps its
// own 9:5 shape, between black bars.
TEST(VideoPicture, TextScreenFillsTheFrameOrKeepsItsShape) {
  vga::Reset();
  vga::Frame frame;
  vga::Snapshot(frame);
  frame.dac[0] = frame.dac[1] = frame.dac[2] = 32;  // a grey background, unlike the bars
  const std::array<std::uint8_t, 3> grey = colour(frame, 0), black{0, 0, 0};
  {
    const host::VideoLayout layout = host::LayoutFor(VideoFormat::kMkv, 0, false);
    VideoPicture picture(layout, false, PipeFormat::kRgb24);
    const std::vector<std::uint8_t>& rgb = picture.Render(frame);
    const int w = layout.out_w, h = layout.out_h;
    EXPECT_EQ(rgb_at(rgb, w, w - 1, 0), grey);
    EXPECT_EQ(rgb_at(rgb, w, w - 1, h - 1), grey);
  }
  {
    const host::VideoLayout layout = host::LayoutFor(VideoFormat::kMkv, 2, true);
    VideoPicture picture(layout, true, PipeFormat::kRgb24);
    const std::vector<std::uint8_t>& rgb = picture.Render(frame);
    const int w = layout.out_w, h = layout.out_h;  // 640 x 400, the text 640 x 356
    const int top = (400 - 356) / 2;
    EXPECT_EQ(rgb_at(rgb, w, w - 1, top - 1), black);
    EXPECT_EQ(rgb_at(rgb, w, w - 1, top), grey);
    EXPECT_EQ(rgb_at(rgb, w, w - 1, top + 355), grey);
    EXPECT_EQ(rgb_at(rgb, w, w - 1, top + 356), black);
    EXPECT_EQ(rgb_at(rgb, w, 0, h - 1), black);
  }
}

// ---- The program's recordings ------------------------------------------------------------------

class RecordProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qbtest::OnPath("ffmpeg") || !qbtest::OnPath("ffprobe")) {
      GTEST_SKIP() << "ffmpeg and ffprobe are needed (apt-get install ffmpeg)";
    }
  }
};

double rate_of(const std::string& fraction) {
  const auto slash = fraction.find('/');
  return std::stod(fraction.substr(0, slash)) / std::stod(fraction.substr(slash + 1));
}

TEST_F(RecordProgram, EveryFrameOfTheRangeAtTheDisplaysRate) {
  const double display_rate = static_cast<double>(vga::kRefreshHz) / vga::kRefreshPer;
  const auto dir = qbtest::TempDir();
  const struct {
    const char* name;
    bool exact_rate;  // Matroska's timestamps are whole milliseconds
  } cases[] = {{"v.mp4", true}, {"v.mkv", false}, {"v.webm", false}};
  for (const auto& c : cases) {
    const auto video = dir / c.name;
    const auto r = qbtest::Run(qbtest::Quentaribol(
        {"--headless", "--record", video.string(), "--range", "1000-1139", "--scale", "1"}));
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "");
    auto probe = qbtest::Probe(video);
    EXPECT_EQ(probe["nb_read_frames"], "140") << c.name;
    EXPECT_EQ(probe["width"], "320") << c.name;
    EXPECT_EQ(probe["height"], "240") << c.name;
    if (c.exact_rate) {
      EXPECT_EQ(probe["r_frame_rate"], "125875/1796") << c.name;
      EXPECT_EQ(probe["nb_frames"], "140") << c.name;
    } else {
      EXPECT_NEAR(rate_of(probe["r_frame_rate"]), display_rate, 1e-4) << c.name;
    }
  }
}

TEST_F(RecordProgram, GifIsResampledToFiftyFramesASecond) {
  const auto gif = qbtest::TempDir() / "v.gif";
  const auto r = qbtest::Run(
      qbtest::Quentaribol({"--headless", "--record", gif.string(), "--range", "1000-1069"}));
  ASSERT_EQ(r.status, 0) << r.err;
  auto probe = qbtest::Probe(gif);
  EXPECT_EQ(probe["r_frame_rate"], "50/1");
  EXPECT_EQ(probe["width"] + "x" + probe["height"], "640x480");
  const double expected = 70.0 * host::kGifFramesPerSecond * vga::kRefreshPer / vga::kRefreshHz;
  EXPECT_NEAR(std::stod(probe["nb_read_frames"]), expected, 1.0);
}

// Keeps the frames of a whole run that a test asks for.
class KeepFrames : public vga::Backend {
 public:
  explicit KeepFrames(std::set<std::uint64_t> wanted) : wanted_(std::move(wanted)) {}
  void Show(const vga::Frame& frame) override {
    if (wanted_.count(frame.number) != 0) kept[frame.number] = frame;
  }
  std::map<std::uint64_t, vga::Frame> kept;

 private:
  std::set<std::uint64_t> wanted_;
};

class RecordedPictures : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    qbtest::DemoTest::SetUp();
    if (!qbtest::OnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is needed (apt-get install ffmpeg)";
  }
  // The frames of the given numbers from a whole run of the demo on the virtual clock.
  static std::map<std::uint64_t, vga::Frame> run_keeping(std::set<std::uint64_t> wanted) {
    KeepFrames keep(std::move(wanted));
    EXPECT_EQ(qbtest::RunDemo(keep).status, 0);
    return std::move(keep.kept);
  }
  std::vector<std::uint8_t> decoded(const std::filesystem::path& video) {
    const auto raw = video.parent_path() / (video.filename().string() + ".rgb");
    const auto r =
        qbtest::Run(qbtest::Command({"ffmpeg", "-v", "error", "-i", video.string(), "-f",
                                     "rawvideo", "-pix_fmt", "rgb24", "-y", raw.string()}));
    EXPECT_EQ(r.status, 0) << r.err;
    return qbtest::ReadFile(raw);
  }
};

// What ffmpeg decodes is what the recorder drew: byte for byte from the lossless .mkv, and
// within the error of 4:2:0 H.264 from the .mp4, with no shift of level or hue.
TEST_F(RecordedPictures, DecodeToTheFramesPictures) {
  // Limits of the mean error and of the mean shift of each channel: a wrong range or matrix tag
  // shifts grey text by 2.5 and the saturated picture by 4 to 6.
  const struct {
    std::uint64_t first;
    const char* what;
    double error, shift;
  } ranges[] = {{30, "text screen", 2.0, 1.5}, {9500, "picture one", 4.5, 3.0}};
  constexpr std::uint64_t kFrames = 5;
  std::set<std::uint64_t> wanted;
  for (const auto& range : ranges)
    for (std::uint64_t n = range.first; n < range.first + kFrames; ++n)
      wanted.insert(n);
  const auto kept = run_keeping(wanted);
  ASSERT_EQ(kept.size(), wanted.size());

  const auto dir = qbtest::TempDir();
  const host::VideoLayout layout = host::LayoutFor(VideoFormat::kMkv, 0, false);
  const std::size_t picture_bytes = static_cast<std::size_t>(layout.out_w) * layout.out_h * 3;
  for (const auto& range : ranges) {
    const std::string span =
        std::to_string(range.first) + "-" + std::to_string(range.first + kFrames - 1);
    VideoPicture picture(layout, false, PipeFormat::kRgb24);
    std::vector<std::uint8_t> expected;
    for (std::uint64_t n = range.first; n < range.first + kFrames; ++n) {
      const auto& bytes = picture.Render(kept.at(n));
      expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    for (const char* name : {"v.mkv", "v.mp4"}) {
      const auto video = dir / (std::string(range.what) + name);
      const auto r = qbtest::Run(
          qbtest::Quentaribol({"--headless", "--record", video.string(), "--range", span}));
      ASSERT_EQ(r.status, 0) << r.err;
      const std::vector<std::uint8_t> got = decoded(video);
      ASSERT_EQ(got.size(), kFrames * picture_bytes) << range.what << " " << name;
      if (std::string(name) == "v.mkv") {
        EXPECT_TRUE(got == expected) << range.what << ": the lossless video differs";
        continue;
      }
      double error = 0, bias[3] = {};
      for (std::size_t i = 0; i < got.size(); ++i) {
        const int d = int{got[i]} - int{expected[i]};
        error += std::abs(d);
        bias[i % 3] += d;
      }
      const double samples = static_cast<double>(got.size());
      EXPECT_LT(error / samples, range.error) << range.what;
      for (int k = 0; k < 3; ++k)
        EXPECT_LT(std::abs(bias[k] / (samples / 3)), range.shift) << range.what << " channel " << k;
    }
  }
}

// An ffmpeg that reads far behind the program, the pipe full all the while, still gets each
// frame's own bytes: the pipes holds references to the recorder's buffers, not copies, and a
// buffer is drawn into again only once what it held has been read.
TEST_F(RecordedPictures, AReaderFarBehindGetsEachFramesOwnBytes) {
  constexpr std::uint64_t kFirst = 3001, kFrames = 40;
  std::set<std::uint64_t> wanted;
  for (std::uint64_t n = kFirst; n < kFirst + kFrames; ++n)
    wanted.insert(n);
  const auto kept = run_keeping(wanted);
  ASSERT_EQ(kept.size(), wanted.size());
  VideoPicture picture(host::LayoutFor(VideoFormat::kMp4, 1, false), false, PipeFormat::kYuv420);
  std::vector<std::uint8_t> expected;
  std::set<std::vector<std::uint8_t>> distinct;
  for (std::uint64_t n = kFirst; n < kFirst + kFrames; ++n) {
    const auto& bytes = picture.Render(kept.at(n));
    expected.insert(expected.end(), bytes.begin(), bytes.end());
    distinct.insert(bytes);
  }
  ASSERT_GT(distinct.size(), kFrames / 2) << "the frames should change from one to the next";

  // Half a kilobyte a read, where the program puts in a frame at a time.
  const auto bin = qbtest::TempDir();
  std::ofstream(bin / "ffmpeg") << "#!/bin/sh\ndd bs=512 of=\"$QB_SAVE\" 2>/dev/null || exit 1\n"
                                   "for last; do :; done\nprintf x > \"${last#file:}\"\n";
  std::filesystem::permissions(bin / "ffmpeg", std::filesystem::perms::owner_all);
  const auto dir = qbtest::TempDir();
  qbtest::Command command = qbtest::Quentaribol(
      {"--headless", "--record", (dir / "v.mp4").string(), "--scale", "1", "--range",
       std::to_string(kFirst) + "-" + std::to_string(kFirst + kFrames - 1)});
  command.env = {"PATH=" + bin.string() + ":/usr/bin:/bin", "QB_SAVE=" + (dir / "piped").string()};
  const auto r = qbtest::Run(command);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(qbtest::ReadFile(dir / "piped") == expected);
}

// Ctrl+C or SIGTERM during a recording: the demo ends at the next retrace, status 0, and the
// video is finished: its index is written and it reads to the end.
TEST_F(RecordProgram, ASignalFinishesTheVideo) {
  // Whether a file of the directory (the video, under its own name or a temporary) has bytes.
  const auto written = [](const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.is_regular_file() && entry.file_size() > 0) return true;
    }
    return false;
  };
  for (const int signal : {SIGTERM, SIGINT}) {
    const auto video = qbtest::TempDir() / "cut.mp4";
    const auto started = qbtest::Start(
        qbtest::Quentaribol({"--headless", "--record", video.string(), "--scale", "1"}));
    ASSERT_GT(started.pid, 0);
    // Under way: ffmpeg writes the video's header once the first picture has reached it.
    ASSERT_TRUE(qbtest::WaitUntil([&] { return written(video.parent_path()); }))
        << strsignal(signal);
    ::kill(started.pid, signal);
    const auto r = qbtest::Wait(started);
    EXPECT_EQ(r.status, 0) << strsignal(signal) << ": " << r.err;
    EXPECT_EQ(r.err, "");
    auto probe = qbtest::Probe(video);
    ASSERT_FALSE(probe["nb_frames"].empty()) << strsignal(signal);
    EXPECT_GT(std::stoi(probe["nb_frames"]), 0) << strsignal(signal);
    EXPECT_LT(std::stoi(probe["nb_frames"]), static_cast<int>(kDemoFrames));
    EXPECT_EQ(probe["nb_read_frames"], probe["nb_frames"]) << strsignal(signal);
  }
}

// A run-time error ends the demo with its report and number, and the video of the frames shown
// until then is finished: picture two's file is read after frame 14376.
TEST_F(RecordProgram, ARunTimeErrorStillFinishesTheVideo) {
  const auto dir = qbtest::TempDir();
  qbtest::CopyData(dir);
  std::filesystem::remove(dir / "mirran.001");
  const auto video = dir / "v.mp4";
  const auto r =
      qbtest::Run(qbtest::Command({QB_PROGRAM, "--data", dir.string(), "--headless", "--record",
                                   video.string(), "--range", "14000-", "--scale", "1"}));
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.out.rfind("Runtime error 002 at ", 0), 0u) << r.out;
  auto probe = qbtest::Probe(video);
  EXPECT_EQ(probe["nb_frames"], "377");
  EXPECT_EQ(probe["nb_read_frames"], "377");
}

TEST(RecordFailures, EndWithOneLineAndStatusOne) {
  const auto dir = qbtest::TempDir();
  const auto no_ffmpeg = dir / "empty", failing = dir / "failing", dying = dir / "dying";
  for (const auto& d : {no_ffmpeg, failing, dying})
    std::filesystem::create_directories(d);
  const auto script = [](const std::filesystem::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  };
  script(failing / "ffmpeg", "echo 'Unknown encoder' >&2\nexit 1\n");
  // Takes a few frames, then stops in the middle of one.
  script(dying / "ffmpeg",
         "/usr/bin/head -c 3000000 > /dev/null\necho 'No space left' >&2\nexit 1\n");
  const std::string video = (dir / "v.mp4").string();
  const struct {
    const char* name;
    std::string path_dir;  // PATH for the program; empty: the test's own
    std::string file;
    std::vector<std::string> more;
    const char* says;
  } cases[] = {
      {"no ffmpeg", no_ffmpeg.string(), video, {}, "install it"},
      {"ffmpeg fails at once", failing.string(), video, {}, "Unknown encoder"},
      {"ffmpeg fails later", dying.string(), video, {}, "No space left"},
      {"no such directory", "", (dir / "none" / "v.mp4").string(), {}, "none"},
      {"unknown format", "", (dir / "v.avi").string(), {}, ".mp4, .webm, .mkv or .gif"},
      {"a range after the end", "", video, {"--range", "25482-"}, "last frame, 25481"},
  };
  for (const auto& c : cases) {
    qbtest::Command command = qbtest::Quentaribol({"--headless", "--record", c.file});
    command.args.insert(command.args.end(), c.more.begin(), c.more.end());
    if (!c.path_dir.empty()) command.env = {"PATH=" + c.path_dir};
    const auto r = qbtest::Run(command);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err.rfind("quentaribol: ", 0), 0u) << c.name << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(video));
}

}  // namespace
