// The whole headless run shows the same frames whatever the process's environment: a German
// locale (decimal comma), a time zone 14 hours and 45 minutes ahead, and nothing else, not even
// PATH or HOME. The stored digest, made on another day, already ties the frames to no date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

// One "N MODE HASH" line a frame, from a run whose environment is changed by env or, without
// inherit, is env alone.
std::vector<std::string> Hashes(const std::vector<std::string>& env, bool inherit) {
  const fs::path file = qbtest::TempDir() / "hashes";
  qbtest::Command command = qbtest::Quentaribol({"--headless", "--hashes", file.string()});
  command.env = env;
  command.inherit_env = inherit;
  EXPECT_EQ(qbtest::Run(command).status, 0);
  return qbtest::FileLines(file);
}

TEST(Environment, LocaleTimeZoneAndAnEmptyEnvironmentChangeNoFrame) {
  // The locale is compiled here, as the machine may have none but C installed; C.UTF-8 stands
  // in where it cannot be.
  const fs::path locales = qbtest::TempDir();
  std::vector<std::string> env = {"TZ=XYZ-14:45"};
  if (qbtest::Run(qbtest::Command({"localedef", "-i", "de_DE", "-f", "UTF-8",
                                   (locales / "de_DE.UTF-8").string()}))
          .status == 0) {
    env.push_back("LOCPATH=" + locales.string());
    env.push_back("LC_ALL=de_DE.UTF-8");
  } else {
    env.push_back("LC_ALL=C.UTF-8");
  }

  const std::vector<std::string> usual = Hashes({}, true);
  const std::vector<std::string> changed = Hashes(env, false);
  ASSERT_FALSE(usual.empty());
  ASSERT_EQ(changed.size(), usual.size());
  for (std::size_t i = 0; i < usual.size(); ++i)
    ASSERT_EQ(changed[i], usual[i]) << "the first frame that depends on the environment";
}

}  // namespace
