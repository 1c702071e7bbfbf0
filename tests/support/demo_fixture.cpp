// Shared test support.
#include "support/demo_fixture.h"

#include "support/process.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "driver/power_on.h"
#include "driver/run_once.h"
#include "gfx/pages.h"
#include "host/clock/quit.h"
#include "host/clock/virtual_clock.h"

namespace qbtest {

// Puts the emulated machine in a known state around each test, collects what it shows, and
// supplies the file, socket and program helpers the tests share. DemoTest powers the machine on
// both before and after a test, and attaches one clock shared by the whole program and a recorder
// of the test's own. A program end arrives as a thrown ProgramEnd, which RunErrorOf turns into a
// status. Directories made by TempDir are noted in a global list and removed at exit.
void Recorder::Show(const vga::Frame& frame) {
  dacs.push_back(frame.dac);
  if (keep_frames) frames.push_back(frame);
}

namespace {
host::VirtualClock g_clock;
}

void DemoTest::SetUp() {
  PowerOn();
  runtime::SetDataDirectory(DataDir());
  // The flag is shared by the whole process, so a quit asked for in one test would otherwise reach
  // the next.
  host::QuitRequested().store(false);
  // The adapter gets bare pointers: the clock lives as long as the program, the recorder only as
  // long as the test object.
  vga::Attach(&g_clock, &recorder);
}

void DemoTest::TearDown() {
  PowerOn();
}

void DemoTest::StartPages() {
  StartGraphics(2);
  ClearScreen(0, VScreen1);
  ClearScreen(0, VScreen2);
}

std::uint64_t DemoTest::RetracesDuring(const std::function<void()>& fn) {
  const std::uint64_t before = vga::RetraceCount();
  fn();
  return vga::RetraceCount() - before;
}

// Catches ProgramEnd alone; another exception passes through to the test. When fn returns, the
// report is emptied so that no text of an earlier call is left in it.
int RunErrorOf(const std::function<void()>& fn, std::string* report) {
  try {
    fn();
  } catch (const runtime::ProgramEnd& end) {
    if (report != nullptr) *report = end.report;
    return end.status;
  }
  if (report != nullptr) report->clear();
  return -1;
}

runtime::ProgramEnd RunDemo(vga::Backend& backend) {
  runtime::SetDataDirectory(DataDir());
  host::VirtualClock clock;
  return RunDemoOnce(clock, backend);
}

Palette DistinctPalette() {
  Palette p;
  for (int i = 0; i < 256; ++i) {
    p[3 * i] = static_cast<std::uint8_t>(1 + i % 63);
    p[3 * i + 1] = static_cast<std::uint8_t>(1 + (i * 5 + 20) % 63);
    p[3 * i + 2] = static_cast<std::uint8_t>(1 + (i * 11 + 40) % 63);
  }
  return p;
}

namespace {
// Every directory TempDir made, removed when the test program ends.
struct TempDirs {
  std::vector<std::filesystem::path> made;
  // The error code overload keeps a failed removal from throwing out of a destructor.
  ~TempDirs() {
    std::error_code ec;
    for (const auto& dir : made)
      std::filesystem::remove_all(dir, ec);
  }
};
TempDirs g_temp_dirs;
}  // namespace

std::filesystem::path TempDir() {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running at once apart, and the counter keeps calls within
  // one apart. As ids are reused, a directory left under the same name is removed first.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("qbtest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  g_temp_dirs.made.push_back(dir);
  return dir;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void MakeSocket(const std::filesystem::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  // The bind creates the name in the file system, and closing the descriptor does not take it
  // away.
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
}

void CopyData(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
    std::filesystem::copy_file(entry.path(), dir / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

ProgramResult RunProgram(const std::vector<std::string>& args) {
  std::vector<std::string> all{QB_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  return Run(Command(all));
}

}  // namespace qbtest
