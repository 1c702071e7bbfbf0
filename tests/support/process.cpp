// Running programs from the tests, through posix_spawn.
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

// Starts programs through posix_spawn and gathers their exit status and output. Start turns a
// Command into argument and environment arrays and a list of file actions; output that is not
// redirected goes to files in a fresh directory, read back as text. Wait blocks until the end,
// WaitAtMost kills at its limit, and Process polls a program that runs beside the test. A child
// can be reaped only once, so whichever call reaps it must keep the status.
extern char** environ;

namespace qbtest {

namespace {

// Without an '=' the whole entry is the name, which lets a bare NAME match the variable it
// removes.
std::string name_of(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

std::vector<std::string> environment_for(const Command& c) {
  std::vector<std::string> env;
  if (c.inherit_env) {
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      bool changed = false;
      for (const auto& change : c.env)
        changed |= name_of(entry) == name_of(change);
      if (!changed) env.push_back(entry);
    }
  }
  // The inherited entries of these names were dropped above, so a NAME=value replaces without
  // leaving a duplicate, and a bare NAME adds nothing.
  for (const auto& change : c.env) {
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

// The pointers lead into the strings themselves, so the vector passed in must outlive them
// unchanged. The null at the end is how the spawned program finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings)
    result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// The program's path: a bare name is looked up on the test's PATH, whatever PATH the program
// itself is given.
std::string find_program(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
  std::string dir;
  while (std::getline(path, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) {
      return dir + "/" + program;
    }
  }
  // Not found: the name comes back unchanged, which is what OnPath tests for.
  return program;
}

// A program ended by SIGKILL, signal 9, gives 137.
int status_of(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

}  // namespace

Started Start(const Command& c) {
  const auto files = TempDir();
  Started s{-1, files / "stdout", files / "stderr"};
  std::vector<std::string> args = c.args;
  std::vector<std::string> env = environment_for(c);
  auto argv = pointers(args);
  auto envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (c.stdout_closed) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else if (c.stdout_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, c.stdout_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  if (c.stderr_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, c.stderr_fd, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  // The actions run in the child in the order they were added, so the change of directory comes
  // after the output files are opened.
  if (!c.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, c.dir.c_str());
  const std::string program = find_program(args.at(0));
  // A failed start is recorded as pid -1, which the waiting functions and Process check before
  // using the pid.
  if (posix_spawn(&s.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    s.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return s;
}

ProgramResult Wait(const Started& s) {
  ProgramResult result;
  int raw = 0;
  // The check on the pid matters: waitpid with -1 would wait for any child of the test program.
  if (s.pid > 0 && ::waitpid(s.pid, &raw, 0) == s.pid) result.status = status_of(raw);
  result.out = FileText(s.out);
  result.err = FileText(s.err);
  return result;
}

ProgramResult WaitAtMost(const Started& s, std::chrono::seconds limit) {
  ProgramResult result;
  if (s.pid <= 0) return result;
  int raw = 0;
  // With WNOHANG, waitpid returns 0 while the program still runs.
  if (WaitUntil([&] { return ::waitpid(s.pid, &raw, WNOHANG) != 0; }, limit)) {
    result.status = status_of(raw);
  } else {
    ::kill(s.pid, SIGKILL);  // status -1: hung
    ::waitpid(s.pid, &raw, 0);
  }
  result.out = FileText(s.out);
  result.err = FileText(s.err);
  return result;
}

ProgramResult Run(const Command& c) {
  return Wait(Start(c));
}

Process::Process(const Command& c)
    : started_(Start(c)), dir_(c.dir.empty() ? std::filesystem::current_path() : c.dir) {}

Process::~Process() {
  // Running reaps a program that has already ended, so the kill is not sent to a pid that may have
  // been given to another process.
  if (Running()) {
    ::kill(started_.pid, SIGKILL);
    ::waitpid(started_.pid, nullptr, 0);
  }
}

bool Process::Running() {
  // Once status_ is set the child has been reaped, and its pid must not be waited for again.
  if (!started() || status_) return false;
  int raw = 0;
  if (::waitpid(started_.pid, &raw, WNOHANG) != started_.pid) return true;
  status_ = status_of(raw);
  return false;
}

// A program that never started counts as not running, so this returns nullopt at once instead of
// using up the timeout.
std::optional<int> Process::WaitFor(std::chrono::milliseconds timeout) {
  WaitUntil([&] { return !Running(); }, timeout);
  return status_;
}

void Process::Signal(int signal) const {
  // Without the check, a pid of -1 would make kill signal every process the test is allowed to
  // reach.
  if (started()) ::kill(started_.pid, signal);
}

std::string Process::out() const {
  return FileText(started_.out);
}

std::string Process::err() const {
  return FileText(started_.err);
}

// The condition is tested before the deadline, so it is tried at least once, and once more after
// the last sleep.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

pid_t FirstChild(pid_t parent) {
  // Each thread lists the children it started.
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(parent) + "/task";
  // If the parent has gone, the error code leaves the loop empty and the result is -1.
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    const std::string children = FileText(task.path() / "children");
    // The file lists pids separated by spaces, and stoi stops at the first space: "123 456" gives
    // 123.
    if (!children.empty()) return std::stoi(children);
  }
  return -1;
}

std::string ProcessName(pid_t pid) {
  const std::string name = FileText("/proc/" + std::to_string(pid) + "/comm");
  return name.substr(0, name.find('\n'));
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::vector<std::string> FileLines(const std::filesystem::path& path) {
  return Lines(FileText(path));
}

Command Quentaribol(std::vector<std::string> args) {
  args.insert(args.begin(), {QB_PROGRAM, "--data", DataDir().string()});
  return Command(args);
}

bool OnPath(const std::string& name) {
  return find_program(name) != name;
}

std::map<std::string, std::string> Probe(const std::filesystem::path& video) {
  const ProgramResult r = Run(
      Command({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
               "stream=codec_name,width,height,r_frame_rate,nb_frames,"
               "nb_read_frames,pix_fmt",
               "-of", "default=nw=1", video.string()}));
  std::map<std::string, std::string> values;
  std::istringstream lines(r.out);
  std::string line;
  while (std::getline(lines, line)) {
    const auto eq = line.find('=');
    // A line "width=320" becomes the entry width with the value 320; lines without an '=' are
    // skipped, so no output gives an empty map.
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

}  // namespace qbtest
