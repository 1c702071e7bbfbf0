// The fuzz targets' checks (fuzz/checks.h) in the ordinary test run, on every generated data file
// of their format and on every input kept in tests/regress/<format>/: what a fuzz run once found
// stays found, in the plain build and under the sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../fuzz/checks.h"
#include "support/demo_fixture.h"

namespace {

namespace fs = std::filesystem;

using Inputs = std::vector<std::pair<std::string, Bytes>>;

Bytes Word(int value) {
  return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8 & 0xFF)};
}

// A draw input: sprite x, y, text x, y, colour, routine, text length, text, sprite file.
Bytes DrawInput(int sx, int sy, int tx, int ty, int routine, const std::string& text,
                const Bytes& sprite) {
  Bytes input;
  for (int v : {sx, sy, tx, ty}) {
    const Bytes w = Word(v);
    input.insert(input.end(), w.begin(), w.end());
  }
  input.insert(input.end(),
               {9, static_cast<std::uint8_t>(routine), static_cast<std::uint8_t>(text.size())});
  input.insert(input.end(), text.begin(), text.end());
  input.insert(input.end(), sprite.begin(), sprite.end());
  return input;
}

Inputs Generated(const std::string& format) {
  const std::map<std::string, std::vector<const char*>> files = {
      {"picture", {"mirran.000", "mirran.001", "mirran.011"}},
      {"palette", {"mirran.002", "mirran.006", "mirran.007", "mirran.008"}},
      {"screen", {"mirran.003"}},
      {"font", {"mirran.004"}},
      {"sprite", {"mirran.005", "mirran.009", "mirran.010"}},
  };
  Inputs inputs;
  if (format == "draw") {
    // The flash sprites where the static screen puts them, and a text along the message strip.
    const Bytes one = qbtest::ReadFile(qbtest::DataDir() / "mirran.009");
    const Bytes two = qbtest::ReadFile(qbtest::DataDir() / "mirran.010");
    inputs.push_back({"mirran.009 at 24,60", DrawInput(24, 60, 300, 188, 0, "QUENTARIBOL", one)});
    inputs.push_back({"mirran.010 at 15,100", DrawInput(15, 100, -3, 190, 1, "{|}~", two)});
    return inputs;
  }
  for (const char* name : files.at(format))
    inputs.push_back({name, qbtest::ReadFile(qbtest::DataDir() / name)});
  return inputs;
}

Inputs Kept(const std::string& format) {
  Inputs inputs;
  const fs::path dir = fs::path(QB_SOURCE_DIR) / "tests/regress" / format;
  if (!fs::is_directory(dir)) return inputs;
  for (const auto& entry : fs::directory_iterator(dir)) {
    inputs.push_back({entry.path().string(), qbtest::ReadFile(entry.path())});
  }
  return inputs;
}

class RegressTest : public qbtest::DemoTest {};

TEST_F(RegressTest, EveryDataFileAndEveryKeptInputPassesItsFuzzCheck) {
  for (const qbfuzz::Check& check : qbfuzz::kChecks) {
    Inputs inputs = Generated(check.format);
    const Inputs kept = Kept(check.format);
    inputs.insert(inputs.end(), kept.begin(), kept.end());
    for (const auto& [label, bytes] : inputs) {
      const std::string why = check.run(bytes.data(), bytes.size());
      EXPECT_EQ(why, "") << check.format << ": " << label;
    }
  }
}

}  // namespace
