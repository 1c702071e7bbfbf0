// The page's key names against the player's key table: every key the player binds reaches it
// from the page, except what a page leaves to the browser (quitting, F12).
#include "web/page_names.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> lines(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.insert(line);
  return out;
}

TEST(PageNames, EveryBoundKeyHasANameThatLeadsBackToIt) {
  const std::set<std::string> names = lines(web::KeyNames());
  for (const player::KeyBinding& binding : player::KeyBindings()) {
    const bool left_to_browser =
        binding.action == player::Action::Quit || binding.action == player::Action::Screenshot;
    bool named = false;
    for (const std::string& name : names)
      named = named || web::KeyNamed(name) == binding.key;
    EXPECT_EQ(named, !left_to_browser) << binding.label;
  }
  for (const std::string& name : names)
    EXPECT_TRUE(web::KeyNamed(name).has_value()) << name;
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

TEST(PageNames, UnknownNamesAreNothing) {
  for (const char* name : {"", "Enter", "ArrowRightX", "arrowright", "Alt+F4", "q", "F12"})
    EXPECT_FALSE(web::KeyNamed(name).has_value()) << name;
  for (const char* name : {"", "Quit", "togglepause", "Screenshot"})
    EXPECT_FALSE(web::ButtonNamed(name).has_value()) << name;
  EXPECT_EQ(web::ButtonNamed("TogglePalette"), player::Action::TogglePalette);
}

}  // namespace
