// The whole headless run shows the same frames whatever the process's environment: a German
// locale (decimal comma), a time zone 14 hours and 45 minutes ahead, and nothing else, not even
// PATH or HOME. The stored digest, made on another day, already ties the frames to no date.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/demo_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs program with args and exactly the environment env; its exit status, or -1.
int Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
          bool search_path = false) {
  std::vector<std::string> a = args, e = env;
  std::vector<char*> argv, envp;
  for (auto& s : a)
    argv.push_back(s.data());
  for (auto& s : e)
    envp.push_back(s.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = search_path
                          ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data())
                          : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    env.emplace_back(*e);
  return env;
}

// One "N MODE HASH" line a frame.
std::vector<std::string> Hashes(const std::vector<std::string>& env) {
  const fs::path file = qbtest::TempDir() / "hashes";
  EXPECT_EQ(Spawn({QB_PROGRAM, "--headless", "--data", qbtest::DataDir().string(), "--hashes",
                   file.string()},
                  env),
            0);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TEST(Environment, LocaleTimeZoneAndAnEmptyEnvironmentChangeNoFrame) {
  // The locale is compiled here, as the machine may have none but C installed; C.UTF-8 stands
  // in where it cannot be.
  const fs::path locales = qbtest::TempDir();
  std::vector<std::string> env = {"TZ=XYZ-14:45"};
  if (Spawn({"localedef", "-i", "de_DE", "-f", "UTF-8", (locales / "de_DE.UTF-8").string()},
            Environment(), true) == 0) {
    env.push_back("LOCPATH=" + locales.string());
    env.push_back("LC_ALL=de_DE.UTF-8");
  } else {
    env.push_back("LC_ALL=C.UTF-8");
  }

  const std::vector<std::string> usual = Hashes(Environment());
  const std::vector<std::string> changed = Hashes(env);
  ASSERT_FALSE(usual.empty());
  ASSERT_EQ(changed.size(), usual.size());
  for (std::size_t i = 0; i < usual.size(); ++i)
    ASSERT_EQ(changed[i], usual[i]) << "the first frame that depends on the environment";
}

}  // namespace
