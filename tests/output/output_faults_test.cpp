// The program's outputs where writing goes wrong: names that can't be examined, names that hold
// no file, a full disk, a closed pipe, and a run-time error before the range. Each ends with one
// line of the program's own and status 1 (or the run-time error's number), leaving nothing cut
// or foreign under a name and replacing nothing but files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/demo_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

struct Output {
  const char* option;
  const char* suffix;  // of the name given to it
};
// --record starts no ffmpeg before its name has been checked, so it needs none here.
constexpr Output kOutputs[] = {
    {"--png", ""}, {"--hashes", ""}, {"--contact-sheet", ".png"}, {"--record", ".mp4"}};

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void expect_one_line(const qbtest::ProgramResult& r, const std::string& says) {
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err.rfind("quentaribol: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
}

TEST(OutputFaults, ANameThatCantBeExaminedIsOneLine) {
  const auto dir = qbtest::TempDir();
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  fs::create_directories(dir / "locked" / "sub");
  fs::permissions(dir / "locked", fs::perms::none);
  struct Name {
    std::string path, says;
    bool unprivileged = false;  // run as a user without root's right to search anything
  };
  std::vector<Name> names = {
      {(dir / "loop-a" / "x").string(), "Too many levels of symbolic links"},
      {(dir / std::string(300, 'n')).string(), "File name too long"},
      {(dir / "locked" / "sub" / "x").string(), "denied", true},
  };
  // Root may search anything: as root the locked directory is tried as nobody, where nobody can
  // run the program at all.
  std::vector<std::string> as_nobody;
  if (::geteuid() == 0) {
    as_nobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    qbtest::Command probe(as_nobody);
    probe.args.insert(probe.args.end(), {QB_PROGRAM, "--version"});
    if (!qbtest::OnPath("setpriv") || qbtest::Run(probe).status != 0) names.pop_back();
  }
  for (const Output& output : kOutputs) {
    for (const Name& name : names) {
      SCOPED_TRACE(std::string(output.option) + " " + name.path.substr(dir.string().size()));
      qbtest::Command command({QB_PROGRAM, "--headless", "--data", qbtest::DataDir().string(),
                               "--range", "1-1", output.option, name.path + output.suffix});
      if (name.unprivileged)
        command.args.insert(command.args.begin(), as_nobody.begin(), as_nobody.end());
      expect_one_line(qbtest::Run(command), name.says);
    }
  }
  fs::permissions(dir / "locked", fs::perms::owner_all);
}

// A device, FIFO, socket or directory under an output's name stays what it is; only --hashes,
// a stream, writes into a device (through it, not over it).
TEST(OutputFaults, ANameThatHoldsNoFileIsRefusedAndKept) {
  const struct {
    const char* label;
    fs::file_type type;
  } kinds[] = {{"a FIFO", fs::file_type::fifo},
               {"a socket", fs::file_type::socket},
               {"a directory", fs::file_type::directory},
               {"a device", fs::file_type::character}};
  for (const Output& output : kOutputs) {
    for (const auto& kind : kinds) {
      const bool png = std::string(output.option) == "--png";
      const bool stream = std::string(output.option) == "--hashes";
      // A FIFO is a stream that --hashes waits to be read: not a refusal.
      if (stream && kind.type == fs::file_type::fifo) continue;
      SCOPED_TRACE(std::string(output.option) + " into " + kind.label);
      const auto dir = qbtest::TempDir();
      const fs::path name = dir / (std::string("out") + output.suffix);
      const fs::path node = png ? name / "frame-000001.png" : name;
      if (png) fs::create_directory(name);
      if (kind.type == fs::file_type::fifo) ::mkfifo(node.c_str(), 0644);
      if (kind.type == fs::file_type::socket) qbtest::MakeSocket(node);
      if (kind.type == fs::file_type::directory) fs::create_directory(node);
      // Only root makes device nodes; anyone else checks the other kinds.
      if (kind.type == fs::file_type::character &&
          ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        continue;
      }
      const auto before = qbtest::NamesIn(dir);
      const auto r = qbtest::RunProgram({"--headless", "--data", qbtest::DataDir(), "--range",
                                         "1-1", output.option, name.string()});
      if (stream && kind.type == fs::file_type::character) {
        EXPECT_EQ(r.status, 0) << r.err;
      } else {
        expect_one_line(r, node.string());
      }
      EXPECT_EQ(fs::symlink_status(node).type(), kind.type);
      EXPECT_EQ(qbtest::NamesIn(dir), before);
      if (png) {
        EXPECT_EQ(qbtest::NamesIn(name), std::vector<std::string>{"frame-000001.png"});
      }
    }
  }
}

// A disk that fills (here the file size limit) leaves the name as it was: the old file, never a
// cut one, and the program's own line, not libpng's.
TEST(OutputFaults, AFullDiskLeavesTheOldFile) {
  const struct {
    const char* option;
    const char* name;
    const char* limit;  // bytes a file may have
    std::vector<std::string> more;
  } cases[] = {
      {"--hashes", "h.txt", "1000", {"--range", "1-1000"}},
      {"--png", "frames", "1000", {"--range", "1-1"}},
      {"--contact-sheet", "s.png", "100000", {}},
      {"--record", "v.mp4", "20000", {"--range", "1000-1800", "--scale", "1"}},
  };
  for (const auto& c : cases) {
    const bool record = std::string(c.option) == "--record";
    if (record && !qbtest::OnPath("ffmpeg")) continue;
    SCOPED_TRACE(c.option);
    const auto dir = qbtest::TempDir();
    const bool png = std::string(c.option) == "--png";
    if (png) fs::create_directory(dir / c.name);
    const fs::path old = png ? dir / c.name / "frame-000001.png" : dir / c.name;
    std::ofstream(old) << "old";
    qbtest::Command command({"prlimit", std::string("--fsize=") + c.limit, QB_PROGRAM, "--data",
                             qbtest::DataDir().string(), "--headless", c.option,
                             (dir / c.name).string()});
    command.args.insert(command.args.end(), c.more.begin(), c.more.end());
    const auto r = qbtest::Run(command);
    expect_one_line(r, c.name);
    EXPECT_EQ(r.err.find("libpng"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Write Error"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_TRUE(text_of(old) == "old") << "the old file was replaced";
    EXPECT_EQ(qbtest::NamesIn(old.parent_path()), std::vector<std::string>{old.filename()});
  }
}

// SIGPIPE is ignored: a closed pipe is a write error like any other for the help and the version,
// and the run-time error's report into one still ends with its number. (An output's reader that
// goes is no error: see the next test.)
TEST(OutputFaults, AClosedPipeIsAWriteError) {
  const struct {
    const char* label;
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      // A directory without the data: the run time's report.
      {"a report into it", {"--headless", "--data", qbtest::TempDir().string()}, 2, ""},
      {"the help into it", {"--help"}, 1, "cannot write the help: Broken pipe"},
      {"the version into it", {"--version"}, 1, "cannot write the version: Broken pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    qbtest::Command command = qbtest::Quentaribol(c.args);
    command.stdout_fd = fds[1];
    const auto started = qbtest::Start(command);
    ::close(fds[1]);
    const auto r = qbtest::Wait(started);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// A reader that stops early (`head -2`, or one that never reads) is no error: its output ends
// there without a word, the other outputs go on to the end of the range and are written whole,
// and the status is 0.
TEST(OutputFaults, AReaderThatStopsEarlyEndsItsOutputQuietly) {
  const struct {
    const char* label;
    std::vector<std::string> args;
    int lines_read;     // by the reader before it closes the pipe; -1: closed before the start
    const char* whole;  // the file the other output writes, of 300 lines, or empty
  } cases[] = {
      {"closed at the start", {"--hashes", "-"}, -1, ""},
      {"head -2", {"--hashes", "-", "--explain", "e.jsonl"}, 2, "e.jsonl"},
      {"head -1 of the X-ray", {"--explain", "-", "--hashes", "h.txt"}, 1, "h.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto dir = qbtest::TempDir();
    qbtest::Command command = qbtest::Quentaribol({"--headless", "--range", "1-300"});
    command.args.insert(command.args.end(), c.args.begin(), c.args.end());
    command.dir = dir;
    // The program holds no end of the reader's, so that the pipe closes when the reader does.
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    if (c.lines_read < 0) ::close(fds[0]);
    command.stdout_fd = fds[1];
    const auto started = qbtest::Start(command);
    ::close(fds[1]);
    if (c.lines_read >= 0) {
      int lines = 0;
      char byte = 0;
      while (lines < c.lines_read && ::read(fds[0], &byte, 1) == 1)
        lines += byte == '\n';
      ::close(fds[0]);
    }
    const auto r = qbtest::WaitAtMost(started, qbtest::kPatience);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    if (c.whole[0] != '\0') {
      const std::string text = text_of(dir / c.whole);
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 300);
    }
  }
}

// An ffmpeg that fails, at once or after some frames, fails the recording alone: the other
// outputs take every frame of the range and replace what their names held with whole files.
TEST(OutputFaults, AFailingFfmpegLeavesTheOtherOutputsWhole) {
  for (const char* body : {"exit 3\n", "head -c 3000000 >/dev/null\nexit 3\n"}) {
    SCOPED_TRACE(body);
    const auto bin = qbtest::TempDir();
    std::ofstream(bin / "ffmpeg") << "#!/bin/sh\n" << body;
    fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
    const auto dir = qbtest::TempDir();
    for (const char* name : {"e.jsonl", "h.txt", "t.png"})
      qbtest::WriteFile(dir / name, {'o', 'l', 'd'});
    qbtest::Command command = qbtest::Quentaribol(
        {"--headless", "--range", "1-300", "--explain", "e.jsonl", "--hashes", "h.txt",
         "--palette-timeline", "t.png", "--record", "v.mp4", "--scale", "1"});
    command.dir = dir;
    command.env = {"PATH=" + bin.string() + ":/usr/bin:/bin"};
    expect_one_line(qbtest::Run(command), "ffmpeg stopped while recording v.mp4");
    for (const char* name : {"e.jsonl", "h.txt"}) {
      const std::string text = text_of(dir / name);
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 300) << name;
    }
    // The picture's width, in its header, is a column a frame.
    const std::string png = text_of(dir / "t.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), 300);
    EXPECT_EQ(qbtest::NamesIn(dir), (std::vector<std::string>{"e.jsonl", "h.txt", "t.png"}));
  }
}

// Frames 25000 on never come when the credits' picture is missing: the status is the run-time
// error's, and the outputs that no frame reached are not left behind.
TEST(OutputFaults, ARunTimeErrorKeepsItsNumberAndLeavesNoEmptyOutput) {
  const auto data = qbtest::TempDir();
  qbtest::CopyData(data);
  fs::remove(data / "mirran.011");
  const struct {
    const char* option;
    const char* name;
  } cases[] = {{"--hashes", "h.txt"}, {"--record", "v.mp4"}};
  for (const auto& c : cases) {
    if (std::string(c.option) == "--record" && !qbtest::OnPath("ffmpeg")) continue;
    SCOPED_TRACE(c.option);
    const auto dir = qbtest::TempDir();
    const auto r =
        qbtest::Run(qbtest::Command({QB_PROGRAM, "--data", data.string(), "--headless", "--range",
                                     "25000-", c.option, (dir / c.name).string()}));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "Runtime error 002 at LoadPicture(mirran.011).\n");
    EXPECT_NE(r.err.find("nothing was written to"), std::string::npos) << r.err;
    EXPECT_EQ(qbtest::NamesIn(dir), std::vector<std::string>{});
  }
}

// Two outputs under one name would each be renamed over the other, and the data under an
// output's name would be replaced by it: both are refused before anything is written, whatever
// way the names are spelt.
TEST(OutputFaults, NoTwoOutputsAndNoOutputAndTheDataShareAFile) {
  const auto dir = qbtest::TempDir();
  const auto data = dir / "data";
  fs::create_directory(data);
  qbtest::CopyData(data);
  fs::create_directory(dir / "sub");
  fs::create_directory_symlink("data", dir / "data-link");
  // A data file that is a link through another link: each name in the chain is read.
  fs::rename(data / "mirran.005", dir / "logo");
  fs::create_symlink("../logo-link", data / "mirran.005");
  fs::create_symlink("logo", dir / "logo-link");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--hashes", "same", "--contact-sheet", "./same"}, "--hashes and --contact-sheet both name"},
      {{"--hashes", "v.mp4", "--record", "sub/../v.mp4"}, "--hashes and --record both name"},
      {{"--contact-sheet", "s.png", "--record", "s.png"}, "both name"},
      {{"--png", "frames", "--hashes", "frames/frame-000001.png"}, "one of the frames of --png"},
      // Every name is checked before any output is made: no directory of --png is left behind.
      {{"--hashes", "x.txt", "--png", "x.txt"}, "--hashes and --png both name x.txt"},
      {{"--png", "q1", "--record", "foo.avi"}, "--record needs a file name ending in .mp4"},
      {{"--hashes", "data/mirran.000"}, "which the run reads as"},
      {{"--contact-sheet", "data-link/mirran.011"}, "which the run reads as"},
      {{"--hashes", "logo-link"}, "which the run reads as"},
      {{"--record", "logo"}, "which the run reads as"},
      // Standard output however it is named: the name given is the name said.
      {{"--explain", "-", "--palette-timeline", "-"},
       "--explain and --palette-timeline both name -; give each output a file of its own"},
      {{"--hashes", "-", "--explain", "/dev/fd/1"},
       "--hashes and --explain both name standard output (- and /dev/fd/1)"},
      {{"--hashes", "/proc/self/fd/1", "--explain", "-"}, "both name standard output"},
  };
  const auto before = qbtest::NamesIn(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    qbtest::Command command({QB_PROGRAM, "--data", "data", "--headless", "--range", "1-1"});
    command.args.insert(command.args.end(), c.args.begin(), c.args.end());
    command.dir = dir;
    expect_one_line(qbtest::Run(command), c.says);
    EXPECT_EQ(qbtest::NamesIn(dir), before);
    EXPECT_TRUE(fs::is_symlink(dir / "logo-link"));
    EXPECT_EQ(text_of(data / "mirran.000"), text_of(qbtest::DataDir() / "mirran.000"));
    EXPECT_EQ(text_of(dir / "logo"), text_of(qbtest::DataDir() / "mirran.005"));
  }
}

// "--hashes -" is standard output, as the usual tools take it, and makes no file named "-".
TEST(OutputFaults, HashesToDashGoToStandardOutput) {
  qbtest::Command command({QB_PROGRAM, "--data", qbtest::DataDir().string(), "--headless",
                           "--hashes", "-", "--range", "1-3"});
  command.dir = qbtest::TempDir();
  const auto r = qbtest::Run(command);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
  EXPECT_EQ(r.out.rfind("1 03h ", 0), 0u) << r.out;
  EXPECT_TRUE(std::filesystem::is_empty(command.dir));
}

// A program started with its standard output closed: no file it opens takes the descriptor's
// number (the run-time error's report would go into it), and /dev/stdout, a link to a
// descriptor that is not open, is written as the closed stream it is, never replaced by a file.
TEST(OutputFaults, AClosedStandardOutputIsNoFile) {
  const auto data = qbtest::TempDir();
  qbtest::CopyData(data);
  fs::remove(data / "mirran.011");
  const auto dir = qbtest::TempDir();
  fs::create_symlink("/proc/self/fd/1", dir / "stdout");

  qbtest::Command report({QB_PROGRAM, "--data", data.string(), "--headless", "--range", "24000-",
                          "--hashes", (dir / "h.txt").string()});
  report.stdout_closed = true;
  const auto r = qbtest::Run(report);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(text_of(dir / "h.txt").find("Runtime error"), std::string::npos);

  qbtest::Command stream =
      qbtest::Quentaribol({"--headless", "--range", "1-3", "--hashes", (dir / "stdout").string()});
  stream.stdout_closed = true;
  expect_one_line(qbtest::Run(stream), "Bad file descriptor");
  EXPECT_TRUE(fs::is_symlink(dir / "stdout"));
  EXPECT_EQ(qbtest::NamesIn(dir), (std::vector<std::string>{"h.txt", "stdout"}));
}

// Ctrl+C, SIGTERM and SIGHUP (the terminal gone) each end a run with every output finished up
// to the same frame, status 0, and no temporary left behind.
TEST(OutputFaults, EveryQuitSignalFinishesTheOutputs) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const auto dir = qbtest::TempDir();
    const auto started = qbtest::Start(qbtest::Quentaribol(
        {"--headless", "--hashes", (dir / "h.txt").string(), "--png", (dir / "f").string()}));
    // Once the first frame is written, the run is well under way.
    EXPECT_TRUE(qbtest::WaitUntil([&] { return fs::exists(dir / "f" / "frame-000001.png"); }));
    ::kill(started.pid, signal);
    const auto r = qbtest::WaitAtMost(started, qbtest::kPatience);
    // Status 0, not the signal's own 128 + N: the run was ended by the quit, not killed.
    EXPECT_EQ(r.status, 0) << r.err;
    const auto frames = qbtest::NamesIn(dir / "f");
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    const std::string hashes = text_of(dir / "h.txt");
    EXPECT_EQ(static_cast<std::size_t>(std::count(hashes.begin(), hashes.end(), '\n')),
              frames.size());
  }
}

// A run that fails before its first frame says what failed, once: the outputs that no frame
// reached are left out of it (and out of the directory).
TEST(OutputFaults, ARunThatFailsSaysOnlyWhatFailed) {
  const auto dir = qbtest::TempDir();
  qbtest::Command command = qbtest::Quentaribol(
      {"--hashes", (dir / "h.txt").string(), "--png", (dir / "frames").string()});
  command.env = {"SDL_VIDEODRIVER=nonexistent"};
  const auto r = qbtest::Run(command);
  expect_one_line(r, "no display");
  EXPECT_EQ(qbtest::NamesIn(dir), std::vector<std::string>{"frames"});
}

}  // namespace
