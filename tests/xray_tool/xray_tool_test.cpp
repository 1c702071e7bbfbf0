// quentaribol-xray over inputs the tests make: each change as a GIF and as a FLC, read back
// frame by frame; GIF delays as time; the refusals; and the demo's own frames through ZMBV,
// equal operation for operation to quentaribol --explain.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "animation.h"
#include "support/demo_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using examples::Change;

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / "xray_tool" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The "ops" array of a JSON line, as written.
std::string ops_of(const std::string& line) {
  const std::size_t from = line.find("\"ops\": [");
  const std::size_t to = line.find("], \"pixels\"");
  return from == std::string::npos || to == std::string::npos ? "?" : line.substr(from, to - from);
}

qbtest::ProgramResult xray(std::vector<std::string> args, std::vector<std::string> env = {}) {
  args.insert(args.begin(), QB_XRAY_PROGRAM);
  qbtest::Command command(args);
  command.env = std::move(env);
  return qbtest::Run(command);
}

// Each case of a table as a GIF and as a FLC, named "case_format".
const auto kFormats = ::testing::Values("gif", "flc");
struct {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
  }
} CaseName;

constexpr const char* kRotate =
    "\"ops\": [{\"op\": \"rotate\", \"first\": 16, \"last\": 47, \"by\": 1}";

struct Case {
  const char* name;
  Change change;
  // What the ops of frame n (from 2) must be: exactly this, or (starting with '~') begin so.
  std::string (*expected)(int frame);
};

const Case kCases[] = {
    {"rotation_every_frame", Change::kRotateEveryFrame, [](int) { return std::string(kRotate); }},
    {"rotation_every_second_frame", Change::kRotateEverySecond,
     [](int n) { return n % 2 == 1 ? std::string(kRotate) : std::string("\"ops\": ["); }},
    {"fade_one_level_a_frame", Change::kFadeOneLevel,
     [](int) { return std::string("~\"ops\": [{\"op\": \"step\", \"first\": 64, \"last\": 95"); }},
    {"two_ranges_opposite_ways", Change::kOpposite,
     [](int) {
       return std::string(kRotate) +
              ", {\"op\": \"rotate\", \"first\": 48, \"last\": 79, \"by\": -1}";
     }},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class Reading : public ::testing::TestWithParam<std::tuple<Case, const char*>> {};

TEST_P(Reading, EachFrameSaysTheChange) {
  const auto& [c, format] = GetParam();
  const examples::Animation a = examples::Make(c.change, 64, 40, 8, 5);
  const fs::path file = scratch(std::string(c.name) + format) / (std::string("in.") + format);
  write_bytes(file, std::string(format) == "gif" ? examples::EncodeGif(a) : examples::EncodeFlc(a));
  const qbtest::ProgramResult r = xray({file.string(), "--explain", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = qbtest::Lines(r.out);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  for (int n = 2; n <= 8; ++n) {
    const std::string& line = lines[static_cast<std::size_t>(n - 1)];
    const std::string want = c.expected(n);
    if (want[0] == '~') {
      EXPECT_EQ(ops_of(line).rfind(want.substr(1), 0), 0u) << "frame " << n << ": " << line;
      EXPECT_EQ(ops_of(line).find("}, {"), std::string::npos) << "frame " << n << ": " << line;
    } else {
      EXPECT_EQ(ops_of(line), want) << "frame " << n;
    }
    EXPECT_NE(line.find("\"bits\": 6"), std::string::npos) << line;
    EXPECT_NE(line.find("\"pixels\": 0, \"box\": null"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Reading, ::testing::Combine(::testing::ValuesIn(kCases), kFormats),
                         CaseName);

// The grouped reading of each change, as GIF and as FLC: the lines' words, one chapter each.
struct GroupedCase {
  const char* name;
  Change change;
  std::vector<std::string> texts;  // the lines, in order
};

const GroupedCase kGroupedCases[] = {
    {"rotation_every_frame", Change::kRotateEveryFrame, {"16–47 turn up 1, every frame, 67 times"}},
    {"rotation_every_second_frame",
     Change::kRotateEverySecond,
     {"16–47 turn up 1, every 2 frames, 33 times"}},
    {"fade_one_level_toward_a_colour",
     Change::kFadeOneLevel,
     {"64–95 fade to RGB 63 32 0 over 53 frames"}},
    {"fade_one_level_toward_black",
     Change::kFadeOneLevelToBlack,
     {"64–95 fade to black over 63 frames"}},
    {"fade_four_levels_toward_a_colour",
     Change::kFadeFourLevels,
     {"64–95 fade to RGB 63 32 0 over 14 frames"}},
    {"fade_four_levels_toward_black",
     Change::kFadeFourLevelsToBlack,
     {"64–95 fade to black over 16 frames"}},
    {"one_frame_flash_at_a_period",
     Change::kFlash,
     {"entry 200 flashes for one frame, every 6 frames, 11 times"}},
    {"one_frame_flash_beside_a_rotation",
     Change::kFlashBesideRotation,
     {"16–47 turn up 1, every frame, 67 times",
      "entry 200 flashes for one frame, every 6 frames, 11 times"}},
    {"two_ranges_opposite_ways",
     Change::kOpposite,
     {"16–47 turn up 1 and 48–79 turn down 1, every frame, 67 times"}},
};

void PrintTo(const GroupedCase& c, std::ostream* out) {
  *out << c.name;
}

// The value of a field of a JSON line, as written ("text": the string without its quotes).
std::string field_of(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const std::size_t from = line.find(key);
  if (from == std::string::npos) return "?";
  const std::size_t at = from + key.size();
  if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
  return line.substr(at, line.find_first_of(",}", at) - at);
}

class Grouped : public ::testing::TestWithParam<std::tuple<GroupedCase, const char*>> {};

TEST_P(Grouped, TheLinesSayTheChange) {
  const auto& [c, format] = GetParam();
  const examples::Animation a = examples::Make(c.change, 64, 40, 68, 5);
  const fs::path file =
      scratch(std::string("grouped_") + c.name + format) / (std::string("in.") + format);
  write_bytes(file, std::string(format) == "gif" ? examples::EncodeGif(a) : examples::EncodeFlc(a));
  const qbtest::ProgramResult r = xray({file.string(), "--grouped", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = qbtest::Lines(r.out);
  ASSERT_EQ(lines.size(), c.texts.size()) << r.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(field_of(lines[i], "text"), c.texts[i]) << lines[i];
    EXPECT_EQ(field_of(lines[i], "chapter"), "chapter 1") << lines[i];
  }
  if (c.change == Change::kFlash || c.change == Change::kFlashBesideRotation) {
    EXPECT_EQ(field_of(lines.back(), "cadence"), "6");
    EXPECT_EQ(field_of(lines.back(), "cadence_s"), "0.3");
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Grouped,
                         ::testing::Combine(::testing::ValuesIn(kGroupedCases), kFormats),
                         CaseName);

// Where the set of operations changes for good, a chapter begins: the showcase's fade ends at
// frame 54 while its rotation goes on; its flash, now and then, makes none.
TEST(XrayTool, ChaptersAreFoundWhereTheOperationsChange) {
  const examples::Animation a = examples::Make(Change::kShowcase, 64, 40, 120, 5);
  const fs::path file = scratch("chapters") / "in.flc";
  write_bytes(file, examples::EncodeFlc(a));
  const qbtest::ProgramResult r = xray({file.string(), "--grouped", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> firsts;
  for (const std::string& line : qbtest::Lines(r.out)) {
    if (field_of(line, "kind") == "turn")
      firsts.push_back(field_of(line, "chapter") + " " + field_of(line, "first"));
  }
  EXPECT_EQ(firsts, (std::vector<std::string>{"chapter 1 2", "chapter 2 55"})) << r.out;
}

// A table that no VGA holds from frame 61 on: from there the file reads in 8 bits, and the fade
// before it is still read as the 6-bit tables made it (as GIF and as FLC).
TEST(XrayTool, AFadeBeforeTheTablesTurnToEightBitsReadsInSix) {
  examples::Animation a = examples::Make(Change::kFadeOneLevel, 64, 40, 68, 5);
  a.eight_bits_from = 61;
  const fs::path dir = scratch("eight_bits");
  write_bytes(dir / "in.gif", examples::EncodeGif(a));
  write_bytes(dir / "in.flc", examples::EncodeFlc(a));
  for (const char* name : {"in.gif", "in.flc"}) {
    const qbtest::ProgramResult r =
        xray({(dir / name).string(), "--grouped", "-", "--explain", (dir / "e.jsonl").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> explain = qbtest::FileLines(dir / "e.jsonl");
    ASSERT_EQ(explain.size(), 68u);
    EXPECT_NE(explain[59].find("\"bits\": 6"), std::string::npos) << explain[59];
    EXPECT_NE(explain[60].find("\"bits\": 8"), std::string::npos) << explain[60];
    const std::vector<std::string> lines = qbtest::Lines(r.out);
    ASSERT_FALSE(lines.empty()) << name;
    EXPECT_EQ(field_of(lines[0], "text").rfind("64–95 fade to RGB 63 32 0 over 53 frames", 0), 0u)
        << name << ": " << r.out;
  }
}

// Delays that vary: the cadence in time as well as in frames, and captions timed to the delays.
TEST(XrayTool, GroupedLinesAndCaptionsTakeTheGifsDelays) {
  examples::Animation a = examples::Make(Change::kRotateEverySecond, 16, 8, 9, 5);
  a.delays_cs = {10, 5, 10, 5, 10, 5, 10, 5, 10};
  const fs::path dir = scratch("grouped_delays");
  write_bytes(dir / "in.gif", examples::EncodeGif(a));
  const qbtest::ProgramResult r =
      xray({(dir / "in.gif").string(), "--grouped", "-", "--captions", (dir / "in.vtt").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = qbtest::Lines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_EQ(field_of(lines[0], "text"), "16–47 turn up 1, every 2 frames (0.15 s), 4 times");
  EXPECT_EQ(field_of(lines[0], "cadence_s"), "0.15");
  EXPECT_EQ(field_of(lines[0], "first_s"), "0.15");  // frame 3, after 10 and 5 hundredths
  std::ifstream vtt(dir / "in.vtt");
  const std::string captions((std::istreambuf_iterator<char>(vtt)),
                             std::istreambuf_iterator<char>());
  // One cue to the last frame's start, after 10 + 5 + ... + 5 hundredths.
  EXPECT_EQ(captions, "WEBVTT\n\n00:00:00.000 --> 00:00:00.600\n16–47 turn up 1\n") << captions;
}

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A rotation's cycles file, and its ILBM read back by ffmpeg: the first frame's pixels and
// table, and a CRNG at 20 steps a second (20 x 16384 / 60) moving colours up.
TEST(XrayTool, CyclesOfARotationAndTheirIlbm) {
  const examples::Animation a = examples::Make(Change::kOpposite, 64, 40, 30, 5);
  const fs::path dir = scratch("cycles");
  write_bytes(dir / "in.flc", examples::EncodeFlc(a));
  const qbtest::ProgramResult r =
      xray({(dir / "in.flc").string(), "--cycles", (dir / "cycles.json").string(), "--ilbm",
            (dir / "first.iff").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      qbtest::FileLines(dir / "cycles.json"),
      std::vector<std::string>{
          "{\"cycles\": [{\"first\": 16, \"last\": 47, \"direction\": \"up\", "
          "\"steps_per_second\": 20, \"from_frame\": 2, \"to_frame\": 30, \"from_s\": 0.05, "
          "\"to_s\": 1.45, \"constant\": true}, {\"first\": 48, \"last\": 79, \"direction\": "
          "\"down\", \"steps_per_second\": 20, \"from_frame\": 2, \"to_frame\": 30, "
          "\"from_s\": 0.05, \"to_s\": 1.45, \"constant\": true}], \"rotations_only\": true}"});

  const std::vector<std::uint8_t> iff = read_bytes(dir / "first.iff");
  const std::string text(iff.begin(), iff.end());
  const std::size_t up = text.find("CRNG");
  ASSERT_NE(up, std::string::npos);
  const std::size_t down = text.find("CRNG", up + 1);
  ASSERT_NE(down, std::string::npos);
  const auto crng = [&](std::size_t at) {
    const std::uint8_t* c = iff.data() + at + 8;
    return std::vector<int>{c[2] << 8 | c[3], c[4] << 8 | c[5], c[6], c[7]};
  };
  EXPECT_EQ(crng(up), (std::vector<int>{5461, 1, 16, 47}));
  EXPECT_EQ(crng(down), (std::vector<int>{5461, 3, 48, 79}));

  const qbtest::ProgramResult decoded = qbtest::Run(
      qbtest::Command({"ffmpeg", "-v", "error", "-i", (dir / "first.iff").string(), "-f",
                       "rawvideo", "-pix_fmt", "pal8", (dir / "first.raw").string()}));
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  const std::vector<std::uint8_t> raw = read_bytes(dir / "first.raw");
  ASSERT_EQ(raw.size(), a.picture.size() + 1024);
  EXPECT_TRUE(std::equal(a.picture.begin(), a.picture.end(), raw.begin()));
  for (int e = 0; e < 256; ++e) {
    const std::uint8_t* bgra = raw.data() + a.picture.size() + 4 * e;
    for (int c = 0; c < 3; ++c) {
      const int six = a.tables[0][3 * e + c];
      EXPECT_EQ(bgra[2 - c], (six << 2) | (six >> 4)) << "entry " << e << " component " << c;
    }
  }

  // A fade is no cycle: no ILBM, and no file left.
  const examples::Animation fade = examples::Make(Change::kFadeOneLevel, 16, 8, 5, 5);
  write_bytes(dir / "fade.gif", examples::EncodeGif(fade));
  const qbtest::ProgramResult refused =
      xray({(dir / "fade.gif").string(), "--ilbm", (dir / "fade.iff").string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("no ILBM"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir / "fade.iff"));

  // Two entries a hundredth of a second, 200 steps a second: more than a CRNG's rate can say.
  examples::Animation fast = examples::Make(Change::kRotateEveryFrame, 64, 40, 20, 1);
  for (std::size_t i = 0; 2 * i < fast.tables.size(); ++i)
    fast.tables[i] = fast.tables[2 * i];
  fast.tables.resize(10), fast.delays_cs.resize(10);
  write_bytes(dir / "fast.gif", examples::EncodeGif(fast));
  const qbtest::ProgramResult too_fast =
      xray({(dir / "fast.gif").string(), "--ilbm", (dir / "fast.iff").string()});
  EXPECT_EQ(too_fast.status, 1);
  EXPECT_NE(too_fast.err.find("no ILBM: entries 16-47 turn faster than a CRNG holds (119.99 "
                              "steps a second at most)"),
            std::string::npos)
      << too_fast.err;
  EXPECT_FALSE(fs::exists(dir / "fast.iff"));
}

TEST(XrayTool, GifDelaysAreReadAsTime) {
  examples::Animation a = examples::Make(Change::kRotateEveryFrame, 16, 8, 4, 5);
  a.delays_cs = {5, 10, 20, 7};
  const fs::path file = scratch("delays") / "in.gif";
  write_bytes(file, examples::EncodeGif(a));
  const qbtest::ProgramResult r = xray({file.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = qbtest::Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  const char* times[] = {"\"time\": 0,", "\"time\": 0.05,", "\"time\": 0.15,", "\"time\": 0.35,"};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NE(lines[i].find(times[i]), std::string::npos) << lines[i];
}

// A GIF frame that draws only a corner with a new table: the pixels it keeps show, through
// that table, other colours than a viewer shows, and the reading says so.
TEST(XrayTool, AGifFrameOverPartOfThePictureSaysWhereItIsUnlikeAViewer) {
  examples::Animation a = examples::Make(Change::kRotateEveryFrame, 32, 16, 3, 5);
  a.gif_part = {0, 0, 8, 4};
  const fs::path file = scratch("part") / "in.gif";
  write_bytes(file, examples::EncodeGif(a));
  const qbtest::ProgramResult r = xray({file.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = qbtest::Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].find("unlike_viewer"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"unlike_viewer\": "), std::string::npos) << lines[1];
  EXPECT_NE(r.err.find("in 2 frames of"), std::string::npos) << r.err;
}

TEST(XrayTool, RefusesWhatItCannotRead) {
  const fs::path dir = scratch("refusals");
  const fs::path out = dir / "out.jsonl";
  // True colour, made by ffmpeg's own test source: a picture and a video.
  for (const auto& [name, decoded] :
       {std::pair{"true-colour.png", "rgb24"}, std::pair{"true-colour.mp4", "yuv"}}) {
    const fs::path file = dir / name;
    ASSERT_EQ(qbtest::Run(
                  qbtest::Command({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                   "testsrc=size=32x16:rate=10", "-frames:v", "1", file.string()}))
                  .status,
              0);
    const qbtest::ProgramResult r = xray({file.string(), "--explain", out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::string("decodes to ") + decoded), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the X-ray reads indexed animations"), std::string::npos) << r.err;
    EXPECT_EQ(qbtest::Lines(r.err).size(), 1u) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }
  qbtest::ProgramResult r;

  // Folders that are no one sequence without gaps, which ffmpeg would read to the gap: said
  // before ffmpeg is asked.
  const struct {
    std::vector<const char*> files;
    const char* said;
  } folders[] = {{{"frame-000005.png", "frame-000007.png"}, "has no frame-000006.png"},
                 {{"a1.png", "b1.png"}, "more than one numbered sequence (a%d.png, b%d.png)"},
                 {{"notes.txt"}, "holds no numbered PNG"}};
  for (const auto& folder : folders) {
    const fs::path pngs = scratch(std::string("refusals_") + folder.files[0]);
    for (const char* file : folder.files)
      write_bytes(pngs / file, {1, 2, 3});
    r = xray({pngs.string(), "--explain", out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(folder.said), std::string::npos) << r.err;
    EXPECT_EQ(qbtest::Lines(r.err).size(), 1u) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }

  // Without ffmpeg on PATH: one line, nothing written.
  const examples::Animation a = examples::Make(Change::kRotateEveryFrame, 64, 40, 30, 5);
  const fs::path flc = dir / "in.flc";
  write_bytes(flc, examples::EncodeFlc(a));
  r = xray({flc.string(), "--explain", out.string()}, {"PATH=" + dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("needs the ffmpeg program"), std::string::npos) << r.err;
  EXPECT_EQ(qbtest::Lines(r.err).size(), 1u) << r.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST(XrayTool, ATruncatedFileKeepsTheFramesRead) {
  const fs::path dir = scratch("truncated");
  const examples::Animation a = examples::Make(Change::kRotateEveryFrame, 64, 40, 30, 5);
  for (const char* format : {"gif", "flc"}) {
    std::vector<std::uint8_t> bytes =
        std::string(format) == "gif" ? examples::EncodeGif(a) : examples::EncodeFlc(a);
    bytes.resize(bytes.size() / 2);
    const fs::path file = dir / (std::string("cut.") + format);
    write_bytes(file, bytes);
    const fs::path out = dir / (std::string("cut-") + format + ".jsonl");
    const qbtest::ProgramResult r = xray({file.string(), "--explain", out.string()});
    EXPECT_EQ(r.status, 1) << format << ": " << r.err;
    EXPECT_NE(r.err.find(" frames"), std::string::npos) << r.err;
    const std::size_t read = qbtest::FileLines(out).size();
    EXPECT_GT(read, 5u) << format;
    EXPECT_LT(read, 30u) << format;
    EXPECT_NE(r.err.find("after " + std::to_string(read) + " frames"), std::string::npos)
        << format << ": " << r.err;
  }
}

// Names that ffmpeg would take for an option, a protocol or a pattern are files: FLCs named
// "-i.flc" (after "--"), "http:x.flc" and "100%.flc", and a folder of the demo's PNGs named
// "50% off:frames", each named relative to the working folder.
TEST(XrayTool, NamesThatLookLikeOptionsOrProtocolsAreFiles) {
  const fs::path dir = scratch("names");
  const examples::Animation a = examples::Make(Change::kRotateEveryFrame, 16, 8, 3, 5);
  const char* flcs[] = {"-i.flc", "http:x.flc", "100%.flc"};
  for (const char* name : flcs)
    write_bytes(dir / name, examples::EncodeFlc(a));
  const qbtest::ProgramResult demo =
      qbtest::RunProgram({"--data", qbtest::DataDir().string(), "--headless", "--png",
                          (dir / "50% off:frames").string(), "--range", "10001-10003"});
  ASSERT_EQ(demo.status, 0) << demo.err;
  for (const char* name : {flcs[0], flcs[1], flcs[2], "50% off:frames"}) {
    qbtest::Command command({QB_XRAY_PROGRAM, "--", name});
    command.dir = dir;
    const qbtest::ProgramResult r = qbtest::Run(command);
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    const std::vector<std::string> lines = qbtest::Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << name;
    if (std::string(name).find(".flc") != std::string::npos) {
      EXPECT_EQ(ops_of(lines[1]), kRotate) << name;
    }
  }
}

// A sequence of the demo's PNGs from its text screen (720 x 400) into its pictures (320 x 200):
// the frames before the new width are read, and the line says where it changes.
TEST(XrayTool, APngSequenceThatChangesItsWidthKeepsTheFramesBefore) {
  const fs::path dir = scratch("widths");
  const qbtest::ProgramResult demo =
      qbtest::RunProgram({"--data", qbtest::DataDir().string(), "--headless", "--png",
                          (dir / "frames").string(), "--range", "126-131"});
  ASSERT_EQ(demo.status, 0) << demo.err;
  const qbtest::ProgramResult r =
      xray({(dir / "frames").string(), "--explain", (dir / "out.jsonl").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("changes its picture's width at frame 4"), std::string::npos) << r.err;
  EXPECT_EQ(qbtest::FileLines(dir / "out.jsonl").size(), 3u);
}

// Ctrl+C while ffmpeg decodes and the output's reader takes nothing: the program ends within the
// quit's grace, and ffmpeg's group with it.
TEST(XrayTool, CtrlCEndsTheReadAndFfmpegWithIt) {
  const fs::path dir = scratch("quit");
  const examples::Animation a = examples::Make(Change::kRotateEveryFrame, 320, 200, 3000, 2);
  const fs::path flc = dir / "long.flc";
  write_bytes(flc, examples::EncodeFlc(a));
  const fs::path fifo = dir / "lines";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // opened, never read
  ASSERT_GE(reader, 0);
  qbtest::Process program(
      qbtest::Command({QB_XRAY_PROGRAM, flc.string(), "--explain", fifo.string()}));
  ASSERT_TRUE(program.started());
  pid_t ffmpeg = -1;
  ASSERT_TRUE(qbtest::WaitUntil([&] {
    ffmpeg = qbtest::FirstChild(program.pid());
    return ffmpeg > 0 && qbtest::ProcessName(ffmpeg) == "ffmpeg";
  }));
  program.Signal(SIGINT);
  const std::optional<int> status = program.WaitFor(qbtest::kPatience);
  ::close(reader);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 1) << program.err();
  EXPECT_EQ(qbtest::ProcessName(ffmpeg), "");
}

// The demo's frames as indexed PNGs, through ffmpeg to ZMBV, read back: the same operations as
// the demo's own X-ray, frame for frame (the first frame aside: the demo's is against the frame
// before the range, the file's against black); and the PNGs read as a sequence, as the ZMBV.
TEST(XrayTool, TheDemosFramesThroughZmbvReadAsItsOwnXray) {
  const fs::path dir = scratch("zmbv");
  const std::string range = "10001-10060";
  const qbtest::ProgramResult demo = qbtest::RunProgram(
      {"--data", qbtest::DataDir().string(), "--headless", "--png", (dir / "frames").string(),
       "--explain", (dir / "demo.jsonl").string(), "--range", range});
  ASSERT_EQ(demo.status, 0) << demo.err;
  const fs::path avi = dir / "demo.avi";
  ASSERT_EQ(qbtest::Run(qbtest::Command({"ffmpeg", "-v", "error", "-framerate", "125875/1796",
                                         "-start_number", "10001", "-i",
                                         (dir / "frames" / "frame-%06d.png").string(), "-c:v",
                                         "zmbv", avi.string()}))
                .status,
            0);
  const qbtest::ProgramResult r = xray({avi.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The PNGs themselves, numbered from 10001, named by their folder and by a pattern: at the
  // capture's rate, the same lines, times and all.
  for (const fs::path& sequence : {dir / "frames", dir / "frames" / "frame-%06d.png"}) {
    const qbtest::ProgramResult png = xray({sequence.string(), "--rate", "125875/1796"});
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(png.out, r.out) << sequence;
  }
  const std::vector<std::string> want = qbtest::FileLines(dir / "demo.jsonl");
  const std::vector<std::string> got = qbtest::Lines(r.out);
  ASSERT_EQ(got.size(), 60u);
  ASSERT_EQ(want.size(), 60u);
  int changed = 0;
  for (std::size_t i = 1; i < want.size(); ++i) {
    EXPECT_EQ(ops_of(got[i]), ops_of(want[i])) << "frame " << 10001 + i;
    changed += ops_of(want[i]) != "\"ops\": [";
  }
  EXPECT_GT(changed, 20);  // the range turns its colours: the comparison says something
}

}  // namespace
