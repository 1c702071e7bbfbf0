// Running programs from the tests: quentaribol with a changed environment, working directory
// or terminal, the tools that check its output (ffprobe, ffmpeg, cmake), and servers that run
// beside a test (Xvfb). No shell is involved.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/demo_fixture.h"

namespace qbtest {

struct Command {
  explicit Command(std::vector<std::string> a) : args(std::move(a)) {}
  std::vector<std::string> args;  // the program first: a path, or a name looked up on PATH
  // NAME=value entries that replace or add to the environment; a bare NAME removes it.
  std::vector<std::string> env;
  bool inherit_env = true;     // false: the program's environment is env alone
  std::filesystem::path dir;   // working directory; empty: the test's own
  int stderr_fd = -1;          // standard error to this descriptor instead of a file
  int stdout_fd = -1;          // standard output likewise
  bool stdout_closed = false;  // the program starts with no standard output at all
};

// A started program. Its standard input is /dev/null, its output goes to files of a directory
// of its own.
struct Started {
  pid_t pid = -1;
  std::filesystem::path out, err;
};

Started Start(const Command& c);
// Waits for the program's end: its exit status (128 + the signal if one ended it) and output.
ProgramResult Wait(const Started& s);
// Like Wait, but a program still running after the given time is killed and reported with status
// -1: a hang fails its test instead of holding the suite. The time only bounds a hang; it is no
// measure of speed.
ProgramResult WaitAtMost(const Started& s, std::chrono::seconds limit);
ProgramResult Run(const Command& c);

// A program that runs beside the test, killed if still running when the object goes.
class Process {
 public:
  explicit Process(const Command& c);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return started_.pid > 0; }
  pid_t pid() const { return started_.pid; }
  bool Running();
  // The exit status, or nullopt if it still runs after timeout.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  void Signal(int signal) const;
  // Its working directory (the test's own if the command named none).
  const std::filesystem::path& dir() const { return dir_; }
  std::string out() const;
  std::string err() const;

 private:
  Started started_;
  std::filesystem::path dir_;
  std::optional<int> status_;
};

// How long a test waits for what it expects before it calls the wait a failure. It bounds a fault
// (a hang, a picture that never comes), never a speed: a machine with every core busy, or a run
// pinned to two cores beside thirty busy processes, takes this long only when something is wrong.
inline constexpr std::chrono::seconds kPatience{120};

// Polls until the condition holds (true) or the limit has passed (false).
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

// A running program's first child (of any of its threads), or -1 while it has none.
pid_t FirstChild(pid_t parent);
// The name a process runs under (its command after an exec), empty once it has gone.
std::string ProcessName(pid_t pid);

std::string FileText(const std::filesystem::path& path);
// The text's lines without their ends (a last line need not have one); the file's, so read.
std::vector<std::string> Lines(const std::string& text);
std::vector<std::string> FileLines(const std::filesystem::path& path);

// quentaribol's own command with the generated data.
Command Quentaribol(std::vector<std::string> args);

bool OnPath(const std::string& name);

// The video stream's properties as ffprobe reports them, frames counted by decoding.
std::map<std::string, std::string> Probe(const std::filesystem::path& video);

}  // namespace qbtest
