// The README's examples, run as a new user would type them: every command line of its sh blocks
// either runs here (in a scratch directory, with the build's own paths for build/...) and must
// end with status 0 and the outputs it names, or is named below as run elsewhere. A command that
// would play for minutes (a window, or a whole recording) is cut short with a --range that ends
// the run; one that a test cannot run at all says where it is checked. The figures that follow
// from the demo itself, and the pictures it shows (the contact sheet, the worked example of
// remixing), are checked against what the program and the example's script make now.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "driver/entry.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBuild = qbtest::DataDir().parent_path();

// Command lines that are checked elsewhere, by their beginning.
const struct {
  const char* command;
  const char* where;
} kRunElsewhere[] = {
    {"make test", "CI (.ci/run) runs the whole suite with it"},
    {"cmake --install build --prefix", "tests/app/install_test.cpp installs into a prefix"},
    {"make package", "tests/package/package_test.cpp builds the package with CPack"},
    {"make web", "make test builds the page; tests/web/page_test.py plays it in chromium"},
    {"apt-get install ./build/quentaribol_",
     "tests/package/package_test.cpp unpacks the package into a scratch root and plays it"},
    {"gimp ", "a person paints here; scripts/remix_example.py paints in its place"},
    {"build/src/host/quentaribol --start 12000 --paused",
     "tests/window/window_test.cpp starts there paused and steps by key"},
};

std::string readme() {
  return qbtest::FileText(fs::path(QB_SOURCE_DIR) / "README.md");
}

// The command lines of the README's sh blocks, comments and spacing removed.
std::vector<std::string> example_lines() {
  std::vector<std::string> lines;
  std::istringstream in(readme());
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) {
      inside = !inside && line == "```sh";
      continue;
    }
    if (!inside) continue;
    line = line.substr(0, line.find('#'));
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

bool has(const std::vector<std::string>& args, const std::string& option) {
  return std::find(args.begin(), args.end(), option) != args.end();
}

// The program's arguments with the build's own paths for build/... ones.
std::vector<std::string> with_build_paths(std::vector<std::string> args) {
  for (auto& a : args) {
    if (a.rfind("build/", 0) == 0) a = (kBuild / a.substr(6)).string();
  }
  return args;
}

// Runs quentaribol as the example says, in dir; empty when it did what it says.
std::string run_quentaribol(std::vector<std::string> args, const fs::path& dir) {
  args[0] = QB_PROGRAM;
  const bool window = !has(args, "--headless") && !has(args, "--contact-sheet");
  // A window plays in real time and a whole recording takes minutes: both end after a second.
  if ((window || has(args, "--record")) && !has(args, "--range")) {
    args.insert(args.end(), {"--range", "1-70"});
  }
  qbtest::Command command(args);
  command.dir = dir;
  if (window) command.env = {"SDL_VIDEODRIVER=dummy"};
  const auto r = qbtest::Run(command);
  if (r.status != 0) return "status " + std::to_string(r.status) + ": " + r.out + r.err;
  for (const char* option : {"--png", "--hashes", "--record", "--contact-sheet"}) {
    const auto it = std::find(args.begin(), args.end(), option);
    if (it == args.end()) continue;
    const fs::path out = dir / *(it + 1);
    std::error_code ec;
    const bool made = fs::is_directory(out, ec) ? !fs::is_empty(out, ec)
                                                : fs::exists(out, ec) && fs::file_size(out, ec) > 0;
    if (!made) return std::string(option) + " wrote nothing to " + out.string();
  }
  return "";
}

// `make play` as the Makefile runs it once the build is done, cut short like a window above.
std::string run_make_play() {
  const auto r =
      qbtest::Run(qbtest::Command({"make", "-s", "-n", "--no-print-directory", "-C", QB_SOURCE_DIR,
                                   "play", "BUILD=" + kBuild.string(), "ARGS=--range 1-70"}));
  std::istringstream lines(r.out);
  std::string last;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) last = line;
  qbtest::Command command(words(last));
  if (r.status != 0 || command.args.empty() ||
      fs::path(command.args[0]).filename() != "quentaribol") {
    return "make -n play printed no play command: " + r.out + r.err;
  }
  command.dir = QB_SOURCE_DIR;
  command.env = {"SDL_VIDEODRIVER=dummy"};
  const auto played = qbtest::Run(command);
  return played.status == 0 ? "" : "status " + std::to_string(played.status) + ": " + played.err;
}

// The README read as one session in one scratch directory, line by line, as a person would
// type it: what one block writes (art/, mydata/) a later one reads, and NAME=value sets $NAME.
TEST(Readme, EveryExampleRuns) {
  const auto lines = example_lines();
  ASSERT_FALSE(lines.empty());
  const bool ffmpeg = qbtest::OnPath("ffmpeg");
  const fs::path session = qbtest::TempDir();
  std::map<std::string, std::string> variables;
  for (const auto& line : lines) {
    SCOPED_TRACE(line);
    bool elsewhere = false;
    for (const auto& e : kRunElsewhere)
      elsewhere |= line.rfind(e.command, 0) == 0;
    if (elsewhere) continue;
    auto args = words(line);
    const auto eq = args[0].find('=');
    if (args.size() == 1 && eq != std::string::npos && eq > 0) {
      variables[args[0].substr(0, eq)] = args[0].substr(eq + 1);
      continue;
    }
    for (auto& a : args) {
      if (a.size() > 1 && a[0] == '$' && variables.count(a.substr(1)) != 0) {
        a = variables[a.substr(1)];
      }
    }
    args = with_build_paths(args);
    const std::string name = fs::path(args[0]).filename();
    if (line == "make play") {
      EXPECT_EQ(run_make_play(), "");
    } else if (args[0] == "scripts/measure-recording.sh") {
      // Its figures take minutes and depend on the machine; here it only shows that it works.
      if (!ffmpeg) continue;
      const auto r = qbtest::Run(
          qbtest::Command({(fs::path(QB_SOURCE_DIR) / args[0]).string(), "--quick", QB_PROGRAM}));
      EXPECT_EQ(r.status, 0) << r.out << r.err;
    } else if (name == "quentaribol") {
      if (has(args, "--record") && !ffmpeg) continue;
      EXPECT_EQ(run_quentaribol(args, session), "");
    } else if (name == "ffmpeg") {
      // What the README does with a recording, its captions and a capture for the X-ray, to
      // what the lines before made.
      if (!ffmpeg) continue;
      qbtest::Command command(args);
      command.dir = session;
      const auto r = qbtest::Run(command);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(fs::exists(session / args.back()));
    } else if (name == "quentaribol-assets" || name == "quentaribol-xray" ||
               name == "qb_xray_examples") {
      qbtest::Command command(args);
      command.dir = session;
      const auto r = qbtest::Run(command);
      EXPECT_EQ(r.status, 0) << r.out << r.err;
    } else {
      ADD_FAILURE() << "no test runs this example: run it here or name where it runs";
    }
  }
}

TEST(Readme, FiguresOfTheRunAreTheDemosOwn) {
  const double seconds = static_cast<double>(kDemoFrames) * 1796 / 125875;
  char figure[64];
  std::snprintf(figure, sizeof figure, "%llu frames, %.2f s",
                static_cast<unsigned long long>(kDemoFrames), seconds);
  std::string text = readme();
  std::replace(text.begin(), text.end(), '\n', ' ');
  EXPECT_NE(text.find(figure), std::string::npos) << figure;
}

TEST(Readme, ContactSheetIsWhatTheProgramDrawsNow) {
  const fs::path sheet = qbtest::TempDir() / "sheet.png";
  const auto r = qbtest::Run(qbtest::Quentaribol({"--contact-sheet", sheet.string()}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(qbtest::ReadFile(sheet) ==
              qbtest::ReadFile(fs::path(QB_SOURCE_DIR) / "docs/contact-sheet.png"))
      << "the frames changed: build/src/host/quentaribol --contact-sheet docs/contact-sheet.png";
}

TEST(Readme, RemixPicturesAreWhatTheWorkedExampleMakesNow) {
  const fs::path out = qbtest::TempDir() / "remix";
  const auto r = qbtest::Run(
      qbtest::Command({"python3", (fs::path(QB_SOURCE_DIR) / "scripts/remix_example.py").string(),
                       kBuild.string(), out.string()}));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // Into a pipe, each command comes before what it prints.
  EXPECT_LT(r.out.find(" check "), r.out.find("mirran.000: ok")) << r.out;
  const fs::path exported = qbtest::TempDir();
  ASSERT_EQ(qbtest::Run(qbtest::Command({(kBuild / "tools/assets/quentaribol-assets").string(),
                                         "export", qbtest::DataDir().string(), exported.string()}))
                .status,
            0);
  const struct {
    fs::path made;
    const char* shown;
  } pictures[] = {
      {exported / "mirran.000.png", "remix-picture-one.png"},
      {out / "art/mirran.000.colours.png", "remix-picture-one-colours.png"},
      {out / "art/mirran.000.png", "remix-repainted.png"},
      {out / "frames/frame-009000.png", "remix-scene-five.png"},
  };
  for (const auto& p : pictures) {
    EXPECT_TRUE(qbtest::ReadFile(p.made) ==
                qbtest::ReadFile(fs::path(QB_SOURCE_DIR) / "docs" / p.shown))
        << "docs/" << p.shown << " is not what scripts/remix_example.py makes now ("
        << p.made.filename().string() << ")";
  }
}

// What the examples write into the clone when typed there is ignored by git, so that it never
// shows as untracked.
TEST(Readme, WhatTheExamplesWriteIsIgnored) {
  std::vector<std::string> outputs;  // folders end with '/'
  for (const auto& line : example_lines()) {
    const auto args = words(line);
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "--hashes" || args[i] == "--record" || args[i] == "--contact-sheet" ||
          args[i] == "--grouped" || args[i] == "--captions") {
        outputs.push_back(args[i + 1]);
      } else if (args[i] == "--png" ||
                 ((args[i] == "export" || args[i] == "import") && i + 2 < args.size())) {
        const std::string out = args[i + (args[i] == "--png" ? 1 : 2)];
        outputs.push_back(fs::path(out).begin()->string() + "/");
      }
    }
    if (args[0] == "ffmpeg") outputs.push_back(args.back());
  }
  ASSERT_GT(outputs.size(), 5u);
  for (const auto& out : outputs) {
    if (out.rfind("docs/", 0) == 0) continue;  // the README's own pictures, made on purpose
    const auto r = qbtest::Run(
        qbtest::Command({"git", "-C", QB_SOURCE_DIR, "check-ignore", "-q", "--no-index", out}));
    EXPECT_EQ(r.status, 0) << out << " is not in .gitignore";
  }
}

TEST(Readme, MeasureRecordingStopsFirstWithoutRoom) {
  qbtest::Command command({(fs::path(QB_SOURCE_DIR) / "scripts/measure-recording.sh").string(),
                           "--quick", "/nonexistent/quentaribol"});
  command.env = {"QB_RECORDING_NEEDS_MB=1000000000"};
  const auto r = qbtest::Run(command);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("MB free; the recordings need about 1000000000 MB"), std::string::npos)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
