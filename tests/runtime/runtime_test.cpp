// The run time: the fatal path's text and status, files by plain name, and the heap's budget.
#include <gtest/gtest.h>

#include <unistd.h>

#include "runtime/runtime.h"
#include "support/data_dir_fixture.h"
#include "support/demo_fixture.h"

namespace {

class RuntimeTest : public qbtest::DataDirTest {};

TEST_F(RuntimeTest, ReportHasThreeDigitsAndThePlace) {
  // The status is padded with zeros to three digits, so 2 becomes 002 while 203 stays as it is.
  EXPECT_EQ(runtime::ErrorReport(2, "LoadFont(mirran.004)"),
            "Runtime error 002 at LoadFont(mirran.004).");
  EXPECT_EQ(runtime::ErrorReport(203, "GrabSprite"), "Runtime error 203 at GrabSprite.");
  std::string report;
  EXPECT_EQ(qbtest::RunErrorOf([] { runtime::RunError(100, "LoadPicture(mirran.000)"); }, &report),
            100);
  EXPECT_EQ(report, "Runtime error 100 at LoadPicture(mirran.000).");
}

TEST_F(RuntimeTest, OpeningFailuresGiveTheirNumbers) {
  std::filesystem::create_directory(dir / "folder");
  qbtest::WriteFile(dir / "locked", {1, 2, 3});
  std::filesystem::permissions(dir / "locked", std::filesystem::perms::none);
  struct Case {
    const char* name;
    int status;
  };
  // A missing name gives 2; a directory exists but cannot be opened as a file, so it gives 5, as a
  // file without read permission does.
  std::vector<Case> cases = {{"absent", 2}, {"folder", 5}};
  if (::geteuid() != 0) cases.push_back({"locked", 5});  // root may read anything
  for (const Case& c : cases) {
    std::string report;
    EXPECT_EQ(qbtest::RunErrorOf([&] { runtime::OpenFile(c.name, "Load"); }, &report), c.status)
        << c.name;
    // The place in the report is the caller's label with the file name in brackets, so the first
    // case reads "Runtime error 002 at Load(absent)."
    EXPECT_EQ(report, runtime::ErrorReport(c.status, std::string("Load(") + c.name + ")"));
  }
  // Every name tried is on the list, whether or not it opened.
  std::vector<std::string> tried;
  for (const Case& c : cases)
    tried.push_back(c.name);
  // The comparison is exact, so the order of the attempts counts and another open earlier in this
  // test would break it.
  EXPECT_EQ(runtime::OpenedFiles(), tried);
}

TEST_F(RuntimeTest, ReadsAreExactOrFail) {
  qbtest::WriteFile(dir / "four", {1, 2, 3, 4});
  runtime::File file = runtime::OpenFile("four", "Read");
  EXPECT_EQ(runtime::FileSize(file), 4);
  std::uint8_t buffer[8] = {};
  // Three of the four bytes go here, so the next request for two finds only one left and ends in
  // error 100 instead of a short read.
  runtime::ReadBytes(file, buffer, 3);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(qbtest::RunErrorOf([&] { runtime::ReadBytes(file, buffer, 2); }), 100);
  runtime::CloseFile(file);
}

TEST_F(RuntimeTest, HeapRefusesBlocksOverTheLimitOrTheBudget) {
  runtime::SetHeapBudget(100000);
  std::uint8_t* a = runtime::GetMem(64000, "First");
  EXPECT_EQ(runtime::HeapInUse(), 64000u);
  std::string report;
  // 40000 is under the limit for one block, but 64000 + 40000 = 104000 passes the budget of
  // 100000.
  EXPECT_EQ(qbtest::RunErrorOf([] { runtime::GetMem(40000, "Second"); }, &report), 203);
  EXPECT_EQ(report, "Runtime error 203 at Second.");
  EXPECT_EQ(qbtest::RunErrorOf([] { runtime::GetMem(64001, "Huge"); }), 203);
  runtime::FreeMem(a, 64000);
  // Zero here also shows that the refused requests were not counted as in use.
  EXPECT_EQ(runtime::HeapInUse(), 0u);
  std::uint8_t* b = runtime::GetMem(36000, "Again");
  runtime::FreeMem(b, 36000);
}

}  // namespace
