// Recordings where something goes wrong: names that ffmpeg would read as an option or a protocol,
// an ffmpeg that stops reading, and an output beside the recorder that fails.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/demo_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

class RecorderFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qbtest::OnPath("ffmpeg") || !qbtest::OnPath("ffprobe")) {
      GTEST_SKIP() << "ffmpeg and ffprobe are needed (apt-get install ffmpeg)";
    }
  }
};

// The name is a file name, always: each of these is written as exactly that file, and nothing
// else is made.
TEST_F(RecorderFaults, ANameIsNeverAnOptionOrAProtocol) {
  for (const std::string name : {"-x.mp4", "file:z.mp4", "md5:m.mp4", "tcp:localhost:9.mp4",
                                 "pipe:1.mkv", "with space%d.gif"}) {
    SCOPED_TRACE(name);
    const auto dir = qbtest::TempDir();
    qbtest::Command command = qbtest::Quentaribol(
        {"--headless", "--record", name, "--range", "1000-1004", "--scale", "1"});
    command.dir = dir;
    const auto r = qbtest::Run(command);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(qbtest::NamesIn(dir), std::vector<std::string>{name});
    EXPECT_FALSE(qbtest::Probe(dir / name)["nb_read_frames"].empty());
  }
}

// However ffmpeg stops taking frames, SIGTERM ends the run: ffmpeg's group is stopped after the
// quit's grace, the recording is given up with one line, and no file is left.
TEST_F(RecorderFaults, AnFfmpegThatStopsReadingCantHoldTheProgram) {
  const auto bin = qbtest::TempDir();
  const auto script = [&](const std::string& name, const std::string& body) {
    fs::create_directories(bin / name);
    std::ofstream(bin / name / "ffmpeg") << "#!/bin/sh\n" << body;
    fs::permissions(bin / name / "ffmpeg", fs::perms::owner_all);
    return (bin / name).string();
  };
  const struct {
    const char* label;
    std::string path_dir;  // empty: the real ffmpeg, stopped with SIGSTOP
    const char* runs_as;   // the program's child once it is at the point the case is about
  } cases[] = {
      {"hangs without reading", script("hangs", "exec /bin/sleep 60\n"), "sleep"},
      {"closes its input and goes on", script("closes", "exec 0<&-\nexec /bin/sleep 60\n"),
       "sleep"},
      {"is stopped", "", "ffmpeg"},
  };
  // All at once, as each waits out its grace.
  struct Run {
    qbtest::Started started;
    fs::path dir;
  };
  std::vector<Run> runs;
  for (const auto& c : cases) {
    const auto dir = qbtest::TempDir();
    qbtest::Command command =
        qbtest::Quentaribol({"--headless", "--record", (dir / "v.mp4").string(), "--scale", "1"});
    if (!c.path_dir.empty()) command.env = {"PATH=" + c.path_dir};
    runs.push_back({qbtest::Start(command), dir});
  }
  // The program's only child is its ffmpeg: each case starts once that runs as it says.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    pid_t ffmpeg = -1;
    ASSERT_TRUE(qbtest::WaitUntil([&] {
      ffmpeg = qbtest::FirstChild(runs[i].started.pid);
      return ffmpeg > 0 && qbtest::ProcessName(ffmpeg) == cases[i].runs_as;
    })) << cases[i].label;
    if (cases[i].path_dir.empty()) ::kill(ffmpeg, SIGSTOP);
  }
  for (const Run& run : runs)
    ::kill(run.started.pid, SIGTERM);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    const auto r = qbtest::WaitAtMost(runs[i].started, std::chrono::seconds(30));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("quentaribol: ffmpeg ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("v.mp4 was not written"), std::string::npos) << r.err;
    EXPECT_EQ(qbtest::NamesIn(runs[i].dir), std::vector<std::string>{});
  }
}

// An ffmpeg that fails, or ends well without writing the file, leaves nothing under the name:
// one line, with the last line ffmpeg said when it said one, and status 1.
TEST_F(RecorderFaults, AnFfmpegThatFailsOrWritesNothingLeavesNoFile) {
  const struct {
    const char* label;
    const char* body;
    const char* says;
  } cases[] = {
      {"ends at once", "echo first >&2\necho the reason >&2\nexit 3\n",
       "ffmpeg stopped while recording v.mp4 (the reason)"},
      {"takes every frame and writes nothing", "cat >/dev/null\nexit 0\n",
       "ffmpeg finished without writing v.mp4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto bin = qbtest::TempDir();
    std::ofstream(bin / "ffmpeg") << "#!/bin/sh\n" << c.body;
    fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
    const auto dir = qbtest::TempDir();
    // More frames than the pipe holds, so that an ffmpeg that ends at once is always found
    // ending while frames still go to it, however late it starts.
    qbtest::Command command =
        qbtest::Quentaribol({"--headless", "--record", "v.mp4", "--range", "1-30", "--scale", "1"});
    command.dir = dir;
    command.env = {"PATH=" + bin.string() + ":/usr/bin:/bin"};
    const auto r = qbtest::Run(command);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, std::string("quentaribol: ") + c.says + "\n");
    EXPECT_EQ(qbtest::NamesIn(dir), std::vector<std::string>{});
  }
}

// Another output's failure is its own line and status 1; the video is still finished.
TEST_F(RecorderFaults, AnotherOutputsFailureStillFinishesTheVideo) {
  const auto video = qbtest::TempDir() / "v.mp4";
  const auto r =
      qbtest::Run(qbtest::Quentaribol({"--headless", "--hashes", "/dev/full", "--record",
                                       video.string(), "--range", "1000-1009", "--scale", "1"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "quentaribol: cannot write /dev/full: No space left on device\n");
  EXPECT_EQ(qbtest::Probe(video)["nb_read_frames"], "10");
}

}  // namespace
