// Running programs from the tests: quentaribol with a changed environment, working directory
// or terminal, and the tools that check its output (ffprobe, ffmpeg, cmake). No shell is involved.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/demo_fixture.h"

extern char** environ;

namespace qbtest {

struct Command {
  explicit Command(std::vector<std::string> a) : args(std::move(a)) {}
  std::vector<std::string> args;  // the program first: a path, or a name looked up on PATH
  std::vector<std::string> env;   // NAME=value entries that replace or add to the environment
  std::filesystem::path dir;      // working directory; empty: the test's own
  int stderr_fd = -1;             // standard error to this descriptor instead of a file
  int stdout_fd = -1;             // standard output likewise
};

struct Started {
  pid_t pid = -1;
  std::filesystem::path out, err;
};

inline Started Start(const Command& c) {
  const auto files = TempDir();
  Started s{-1, files / "stdout", files / "stderr"};
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& change : c.env)
      replaced |= entry.substr(0, entry.find('=') + 1) == change.substr(0, change.find('=') + 1);
    if (!replaced) env_strings.push_back(entry);
  }
  env_strings.insert(env_strings.end(), c.env.begin(), c.env.end());
  std::vector<std::string> args = c.args;
  std::vector<char*> argv, envp;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_strings)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (c.stdout_fd >= 0) {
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
  if (!c.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, c.dir.c_str());
  // The program is looked up on the test's PATH, whatever PATH the child is given.
  std::string program = args[0];
  if (program.find('/') == std::string::npos) {
    std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    std::string dir;
    while (std::getline(path, dir, ':')) {
      if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) {
        program = dir + "/" + program;
        break;
      }
    }
  }
  if (posix_spawn(&s.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    s.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return s;
}

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline ProgramResult Wait(const Started& s) {
  ProgramResult result;
  int status = 0;
  if (s.pid > 0 && ::waitpid(s.pid, &status, 0) == s.pid) {
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.out = FileText(s.out);
  result.err = FileText(s.err);
  return result;
}

// Like Wait, but a program still running after the given time is killed and reported with status
// -1: a hang fails its test instead of holding the suite. The time only bounds a hang; it is no
// measure of speed.
inline ProgramResult WaitAtMost(const Started& s, std::chrono::seconds limit) {
  if (s.pid <= 0) return {};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(s.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(s.pid, SIGKILL);
      ::waitpid(s.pid, &status, 0);
      ProgramResult hung;
      hung.out = FileText(s.out);
      hung.err = FileText(s.err);
      return hung;
    }
    ::usleep(10000);
  }
  ProgramResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = FileText(s.out);
  result.err = FileText(s.err);
  return result;
}

inline ProgramResult Run(const Command& c) {
  return Wait(Start(c));
}

// quentaribol's own command with the generated data.
inline Command Quentaribol(std::vector<std::string> args) {
  args.insert(args.begin(), {QB_PROGRAM, "--data", DataDir().string()});
  return Command(args);
}

inline bool OnPath(const std::string& name) {
  std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
  std::string dir;
  while (std::getline(path, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The video stream's properties as ffprobe reports them, frames counted by decoding.
inline std::map<std::string, std::string> Probe(const std::filesystem::path& video) {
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
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

}  // namespace qbtest
