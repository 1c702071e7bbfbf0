// The README's table of the window's keys names the keys of the player's key table, each once,
// in the table's order: a key added to the table and not to the README, or the other way round,
// fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "player/keys.h"
#include "support/process.h"

namespace {

// The keys of the first column of the README's "| key | does |" table, in order: a cell names
// its keys with " / " or ", " between them, each in backticks or not ("`.` / `,`", "H, F1").
std::vector<std::string> readme_keys() {
  std::istringstream in(qbtest::FileText(std::filesystem::path(QB_SOURCE_DIR) / "README.md"));
  std::vector<std::string> keys;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "| key | does |") {
      inside = true;
      continue;
    }
    if (!inside || line.rfind("|---", 0) == 0) continue;
    if (line.rfind("| ", 0) != 0) break;
    std::string cell = line.substr(2, line.find(" |", 2) - 2);
    for (const char* between : {" / ", ", "}) {
      for (std::size_t at; (at = cell.find(between)) != std::string::npos;)
        cell.replace(at, std::string(between).size(), "\n");
    }
    std::istringstream names(cell);
    for (std::string name; std::getline(names, name);) {
      if (name.size() > 2 && name.front() == '`' && name.back() == '`')
        name = name.substr(1, name.size() - 2);
      keys.push_back(name);
    }
  }
  return keys;
}

TEST(Readme, KeysAreTheKeyTables) {
  std::vector<std::string> table;
  for (const player::KeyBinding& binding : player::KeyBindings())
    table.emplace_back(binding.key);
  EXPECT_EQ(readme_keys(), table);
}

}  // namespace
