// The import fuzz target's check (fuzz/import_check.h) in the ordinary test run, on everything
// export makes of the generated set, as every kind of source and with and without rounding, and
// on every input kept in tests/regress/import/.
#include <gtest/gtest.h>

#include "../../fuzz/import_check.h"
#include "remix/export.h"
#include "support/demo_fixture.h"

namespace {

namespace fs = std::filesystem;

class ImportFuzzCheck : public qbtest::DemoTest {};

TEST_F(ImportFuzzCheck, EveryExportedFileAndEveryKeptInputPasses) {
  std::vector<dataset::Loaded> set;
  for (int i = 0; i < dataset::kFileCount; ++i)
    set.push_back(dataset::LoadDataFile(qbtest::DataDir(), i));
  std::vector<std::string> problems;
  std::vector<std::pair<std::string, remix::Bytes>> inputs;
  for (const remix::ExportedFile& file : remix::ExportLoaded(set, problems)) {
    // Each file as the source of every data file, in every kind: most are refused, none may
    // make a file that does not load.
    for (int index = 0; index < dataset::kFileCount; ++index) {
      for (const char* extension : qbfuzz::kImportExtensions) {
        for (bool round : {false, true}) {
          remix::Bytes input{qbfuzz::ImportSelector(index, extension, round)};
          input.insert(input.end(), file.bytes.begin(), file.bytes.end());
          inputs.push_back({file.name + " as " + dataset::DataName(index) + extension, input});
        }
      }
    }
  }
  ASSERT_TRUE(problems.empty()) << problems[0];
  for (const auto& entry :
       fs::directory_iterator(fs::path(QB_SOURCE_DIR) / "tests/regress/import")) {
    if (entry.path().filename() != ".gitkeep")
      inputs.push_back({entry.path().string(), qbtest::ReadFile(entry.path())});
  }
  for (const auto& [label, bytes] : inputs)
    EXPECT_EQ(qbfuzz::CheckImport(bytes.data(), bytes.size()), "") << label;
}

}  // namespace
