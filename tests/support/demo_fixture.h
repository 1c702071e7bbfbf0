// Shared test support: a fixture that puts the emulated machine in its power-on state on a
// virtual clock and records what the display shows, plus helpers for files and for running the
// quentaribol program itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "gfx/vga.h"
#include "runtime/runtime.h"

namespace qbtest {

// Records every frame's colour table and, when asked, the whole frame.
class Recorder : public vga::Backend {
 public:
  void Show(const vga::Frame& frame) override;
  bool keep_frames = false;
  std::vector<Palette> dacs;       // the colour table of each frame, in order
  std::vector<vga::Frame> frames;  // only with keep_frames
  std::uint64_t count() const { return dacs.size(); }
  void clear() {
    dacs.clear();
    frames.clear();
  }
};

// Power-on state for every test: the adapter in text mode, the run time's heap and file log
// reset, the demo's shared variables zero, the data directory at the generated data, and a
// Recorder attached on a virtual clock.
class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Enters graphics mode with the two off-screen pages cleared to 0, as the demo does.
  void StartPages();
  // Retraces waited for while fn runs.
  std::uint64_t RetracesDuring(const std::function<void()>& fn);
  Recorder recorder;
};

// The run-time error of fn: its status (-1 when fn returned), with its report in report.
int RunErrorOf(const std::function<void()>& fn, std::string* report = nullptr);

// The demo run once from power-on in the generated data, on a virtual clock, into backend; how
// it ended (a back end may end it early by throwing ProgramEnd). The adapter is left detached.
runtime::ProgramEnd RunDemo(vga::Backend& backend);

// A colour table whose entries all differ, with distinct red, green and blue (each 1 to 63), so
// that a moved entry or a swapped channel shows.
Palette DistinctPalette();

// A fresh, empty directory under the system's temporary directory.
std::filesystem::path TempDir();
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);
// Copies the generated data files into dir.
void CopyData(const std::filesystem::path& dir);
// The names of what dir holds, sorted: what a run left there.
std::vector<std::string> NamesIn(const std::filesystem::path& dir);
// A Unix socket bound at path (and closed): a name that holds neither a file nor a stream.
void MakeSocket(const std::filesystem::path& path);

struct ProgramResult {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};
// Runs the quentaribol program with the arguments (no shell), waiting for its end.
ProgramResult RunProgram(const std::vector<std::string>& args);

inline std::filesystem::path DataDir() {
  return QB_DATA_DIR;
}

}  // namespace qbtest
