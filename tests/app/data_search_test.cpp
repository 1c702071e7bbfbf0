// Where the program finds its data with no --data: the program in its build tree plays the data
// the build wrote from any directory, and a program that finds no data ends with the run time's
// report alone on standard output and one line on standard error naming where it looked; a
// --data that names no directory is refused before the run.
#include <gtest/gtest.h>

#include "support/demo_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

TEST(DataSearch, TheBuildTreesProgramPlaysTheBuildsDataFromAnyDirectory) {
  const fs::path out = qbtest::TempDir();
  qbtest::Command command(
      {QB_PROGRAM, "--headless", "--range", "1-300", "--hashes", (out / "found").string()});
  command.dir = qbtest::TempDir();
  const auto r = qbtest::Run(command);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  qbtest::Run(qbtest::Quentaribol(
      {"--headless", "--range", "1-300", "--hashes", (out / "named").string()}));
  EXPECT_EQ(qbtest::FileText(out / "found"), qbtest::FileText(out / "named"));
}

TEST(DataSearch, NoDataLeavesTheReportAloneAndNamesWhereItLooked) {
  // A copy of the program outside its build tree, with no data beside it.
  const fs::path prefix = qbtest::TempDir();
  fs::create_directories(prefix / "bin");
  fs::copy_file(QB_PROGRAM, prefix / "bin/quentaribol");
  const fs::path cwd = qbtest::TempDir();
  qbtest::Command command({(prefix / "bin/quentaribol").string(), "--headless"});
  command.dir = cwd;
  const auto r = qbtest::Run(command);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "Runtime error 002 at LoadFont(mirran.004).\n");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  for (const std::string& part :
       {cwd.string(), (prefix / "share/quentaribol").string(), std::string("--data DIR")})
    EXPECT_NE(r.err.find(part), std::string::npos) << part << " in " << r.err;
  // Named with --data, the directory needs no word.
  const auto named = qbtest::Run(qbtest::Command(
      {(prefix / "bin/quentaribol").string(), "--headless", "--data", cwd.string()}));
  EXPECT_EQ(named.status, 2);
  EXPECT_EQ(named.err, "");
}

// A --data that names no directory is a bad option, said in one line before the demo starts; a
// directory without the files is the run time's to report.
TEST(DataSearch, ADataDirectoryThatIsNoneIsRefused) {
  const fs::path dir = qbtest::TempDir();
  qbtest::WriteFile(dir / "file", {1, 2, 3});
  const std::string right = "; give the directory that holds mirran.000 to mirran.011\n";
  const struct {
    fs::path data;
    int status;
    std::string out, err;
  } cases[] = {
      {dir / "missing", 1, "",
       "quentaribol: --data " + (dir / "missing").string() + ": no such directory" + right},
      {dir / "file", 1, "",
       "quentaribol: --data " + (dir / "file").string() + " is not a directory" + right},
      {dir, 2, "Runtime error 002 at LoadFont(mirran.004).\n", ""},
  };
  for (const auto& c : cases) {
    const auto r =
        qbtest::Run(qbtest::Command({QB_PROGRAM, "--headless", "--data", c.data.string()}));
    EXPECT_EQ(r.status, c.status) << c.data;
    EXPECT_EQ(r.out, c.out) << c.data;
    EXPECT_EQ(r.err, c.err) << c.data;
  }
}

}  // namespace
