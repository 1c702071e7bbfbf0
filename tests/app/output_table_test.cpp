// The table of outputs: every row is an option of the command line, its help and its manual
// page, and makes an output that writes under the name it was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "host/app/manual.h"
#include "host/app/output_table.h"
#include "host/output/contact_sheet.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

TEST(OutputTable, EveryRowIsAnOptionOfTheHelpAndTheManual) {
  const std::string help = host::HelpText();
  const std::string manual = host::ManualOptions();
  std::set<std::string> names;
  for (const host::OutputRow& row : host::OutputTable()) {
    SCOPED_TRACE(row.option);
    EXPECT_TRUE(names.insert(row.option).second) << "two rows of one option";
    int listed = 0;
    for (const host::OptionSpec& option : host::OptionTable())
      listed += option.output == &row && std::string(option.name) == row.option;
    EXPECT_EQ(listed, 1);
    EXPECT_NE(help.find(std::string("\n  ") + row.option + " "), std::string::npos);
    std::string roff;
    for (const char c : std::string(row.option))
      roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find(roff), std::string::npos);
    // Each is asked for by its name alone, and an output that takes frames in order attaches
    // the window's outputs, one that does not makes the run headless.
    host::Options options;
    options.*row.name = "out";
    EXPECT_EQ(host::HasFrameOutputs(options), !row.headless);
    EXPECT_EQ(host::RunsHeadless(options), row.headless);
    // "-" is standard output only where a stream may take the output.
    options.*row.name = "-";
    EXPECT_EQ(host::OutputPath(row, options) == "/dev/stdout",
              row.kind == host::OutputKind::kFileOrStream);
  }
}

// Each row's output, made by the row from a name the row's check takes, writes there what one
// frame of the demo makes of it.
TEST(OutputTable, EveryRowMakesAnOutput) {
  // A frame every output takes: in any range, and one of the contact sheet's.
  vga::Frame frame;
  frame.number = host::SheetEntries().front().frame;
  frame.mode = vga::kModeGraphics;
  for (const host::OutputRow& row : host::OutputTable()) {
    SCOPED_TRACE(row.option);
    if (std::string(row.option) == "--record" && !qbtest::OnPath("ffmpeg")) continue;
    const fs::path dir = qbtest::TempDir();
    const std::string name = (dir / (row.check != nullptr ? "out.mkv" : "out.png")).string();
    if (row.check != nullptr) {
      EXPECT_EQ(row.check(name), "");
    }
    host::Options options;
    options.*row.name = name;
    std::vector<std::unique_ptr<host::Output>> made = host::MakeOutputs(options, {});
    ASSERT_EQ(made.size(), 1u);
    made.front()->Show(frame);
    made.front()->Finish();
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(qbtest::NamesIn(dir), std::vector<std::string>{fs::path(name).filename()});
  }
}

// The README's table says which outputs --range trims: every one that takes frames in order.
TEST(OutputTable, TheReadmesRangeNamesEveryOutputItTrims) {
  const std::string readme = qbtest::FileText(fs::path(QB_SOURCE_DIR) / "README.md");
  const auto row_at = readme.find("| `--range FIRST-LAST` |");
  ASSERT_NE(row_at, std::string::npos);
  const std::string range_row = readme.substr(row_at, readme.find('\n', row_at) - row_at);
  for (const host::OutputRow& row : host::OutputTable()) {
    if (!row.headless) {
      EXPECT_NE(range_row.find(std::string("`") + row.option + "`"), std::string::npos)
          << row.option;
    }
  }
}

}  // namespace
