// The page's names and lists against the player's own tables: every key the player binds
// reaches it from the page, except what a page leaves to the browser (quitting, F12), every name
// of the page's is a key of the player's, and the other names the page sends are the prompt's;
// a held key goes on where the key table says so; the speeds and the command numbers the page
// learns are the program's, and so are the looks the page offers and the rows they shade.
#include "web/page_names.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "player/look.h"
#include "player/player.h"
#include "player/prompt.h"
#include "support/process.h"

namespace {

std::set<std::string> lines(const std::string& text) {
  const std::vector<std::string> ordered = qbtest::Lines(text);
  return {ordered.begin(), ordered.end()};
}

TEST(PageNames, EveryBoundKeyHasANameThatLeadsBackToIt) {
  const std::set<std::string> names = lines(web::KeyNames());
  for (const player::KeyBinding& binding : player::KeyBindings()) {
    const bool left_to_browser = web::PageLeavesOut().Has(binding.action);
    bool named = false;
    for (const std::string& name : names)
      named = named || web::KeyNamed(name) == binding.key;
    EXPECT_EQ(named, !left_to_browser) << binding.key;
  }
  for (const std::string& name : names)
    EXPECT_NE(web::KeyNamed(name).has_value(), web::PromptOnlyName(name)) << name;
  // The prompt's characters, letters among them so that it can refuse them, and its Enter.
  for (const char* name : {"0", "9", ":", "Enter", "e", "x", "q", "?"})
    EXPECT_TRUE(names.count(name)) << name;
}

// The page's table of names holds only names of the player's: a key of the table or of the
// prompt.
TEST(PageNames, EveryPageNameIsAKeyOfThePlayer) {
  for (const web::PageKey& k : web::PageKeys()) {
    EXPECT_TRUE(player::BindingOf(k.key) != nullptr || player::Prompt::TakesKey(k.key))
        << k.name << " -> " << k.key;
  }
}

TEST(PageNames, FullScreenKeysAreKeysOfFullScreen) {
  const std::set<std::string> keys = lines(web::KeyNames());
  const std::set<std::string> full = lines(web::FullScreenKeyNames());
  EXPECT_FALSE(full.empty());
  for (const std::string& name : full) {
    EXPECT_TRUE(keys.count(name)) << name;
    EXPECT_EQ(player::ActionFor(*web::KeyNamed(name)), player::Action::FullScreen) << name;
  }
}

TEST(PageNames, HeldKeysGoOnWhereTheKeyTableSays) {
  const std::set<std::string> repeating = lines(web::RepeatingKeyNames());
  for (const std::string& name : lines(web::KeyNames())) {
    if (web::PromptOnlyName(name)) continue;
    EXPECT_EQ(repeating.count(name) == 1, player::KeyRepeats(*web::KeyNamed(name))) << name;
  }
  for (const char* name : {"ArrowRight", "ArrowLeft", ".", "PageDown"})
    EXPECT_TRUE(repeating.count(name)) << name;
  for (const char* name : {" ", "]", "Tab", "p", "Escape", "F11", "Alt+Enter"})
    EXPECT_FALSE(repeating.count(name)) << name;
}

TEST(PageNames, SpeedsAndCommandNumbersAreTheProgramsOwn) {
  const std::vector<std::string> speeds = qbtest::Lines(web::SpeedList());
  ASSERT_EQ(speeds.size(), player::kSpeeds.size());
  for (std::size_t i = 0; i < speeds.size(); ++i)
    EXPECT_EQ(player::SpeedIndex(std::stod(speeds[i])), static_cast<int>(i)) << speeds[i];

  // Every command the program takes has one name, and no two names share a number.
  std::map<int, std::string> by_number;
  for (const std::string& line : qbtest::Lines(web::CommandNames())) {
    const std::size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    const int number = std::stoi(line.substr(space + 1));
    EXPECT_TRUE(by_number.emplace(number, line.substr(0, space)).second) << line;
  }
  for (int kind = 1; kind <= static_cast<int>(web::CommandKind::kLook); ++kind)
    EXPECT_TRUE(by_number.count(kind)) << "no name for command " << kind;
  EXPECT_EQ(by_number[static_cast<int>(web::CommandKind::kSeek)], "seek");
  EXPECT_FALSE(by_number.count(static_cast<int>(web::CommandKind::kNone)));
}

TEST(PageNames, UnknownNamesAreNothing) {
  for (const char* name : {"", "Enter", "ArrowRightX", "arrowright", "Alt+F4", "q", "F12", "e"})
    EXPECT_FALSE(web::KeyNamed(name).has_value()) << name;
  for (const char* name : {"", "Quit", "togglepause", "Screenshot"})
    EXPECT_FALSE(web::ButtonNamed(name).has_value()) << name;
  EXPECT_EQ(web::ButtonNamed("TogglePalette"), player::Action::TogglePalette);
}

TEST(PageNames, LooksAreTheProgramsOwn) {
  // Each choice of the page's control of looks names a set of looks of the program's table, a
  // different one each, and there is one for every set: none is sharp, one alone shows its title.
  const std::span<const player::LookRow> rows = player::Looks();
  std::map<unsigned, std::string> shown;
  for (const std::string& line : qbtest::Lines(web::LookChoices())) {
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::optional<player::Look> look = player::LookNamed(line.substr(0, tab));
    ASSERT_TRUE(look.has_value()) << line;
    unsigned set = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
      set |= (*look.*rows[i].on ? 1u : 0u) << i;
    EXPECT_TRUE(shown.emplace(set, line.substr(tab + 1)).second) << line;
  }
  EXPECT_EQ(shown.size(), std::size_t{1} << rows.size());
  EXPECT_EQ(shown[0], "Sharp");
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(shown[1u << i], rows[i].title);
  EXPECT_EQ(shown[3], "Whole + scanlines");
  // The rows shaded, as runs: at twice each source row's second screen row, at 5/8.
  const std::vector<std::string> runs =
      qbtest::Lines(web::ShadedRowsText({.scanlines = true}, 200, 400));
  ASSERT_EQ(runs.size(), 200u);
  EXPECT_EQ(runs[0], "1 1 160");
  EXPECT_EQ(runs[199], "399 1 160");
  EXPECT_EQ(web::ShadedRowsText({.whole_multiples = true}, 200, 400), "");
}

}  // namespace
