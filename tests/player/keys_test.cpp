// The key table: held down, only the keys that step or seek act again, so that a held Space, Tab
// or bracket acts once; each key has one row, and every key of an action does what its other keys
// do, the host's part included; an action set holds any action.
#include "player/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using player::Action;

TEST(KeyRepeats, OnlyStepsAndSeeksRepeat) {
  struct Row {
    Action action;
    bool repeats;
  };
  const Row rows[] = {
      {Action::StepForward, true},    {Action::StepBack, true},        {Action::Forward, true},
      {Action::Back, true},           {Action::MinuteForward, true},   {Action::MinuteBack, true},
      {Action::NextChapter, true},    {Action::PreviousChapter, true}, {Action::TogglePause, false},
      {Action::FirstFrame, false},    {Action::LastChapter, false},    {Action::Faster, false},
      {Action::Slower, false},        {Action::NormalSpeed, false},    {Action::ToggleInfo, false},
      {Action::TogglePalette, false}, {Action::ToggleHelp, false},     {Action::FullScreen, false},
      {Action::Screenshot, false},    {Action::Quit, false},           {Action::Close, false},
      {Action::MarkLoop, false},      {Action::LoopWhole, false},      {Action::GoTo, false},
  };
  // Every key of an action agrees with the row, whichever of its keys it is.
  for (const Row& row : rows) {
    int keys = 0;
    for (const player::KeyBinding& binding : player::KeyBindings()) {
      if (binding.action != row.action) continue;
      ++keys;
      EXPECT_EQ(player::KeyRepeats(binding.key), row.repeats) << binding.key;
    }
    EXPECT_GT(keys, 0) << "an action without a key: " << static_cast<int>(row.action);
  }
}

TEST(KeyTable, EachKeyOnceAndTheKeysOfAnActionAlike) {
  std::set<std::string_view> keys;
  for (const player::KeyBinding& binding : player::KeyBindings()) {
    SCOPED_TRACE(std::string(binding.key));
    EXPECT_TRUE(keys.insert(binding.key).second) << "a second row";
    EXPECT_EQ(player::BindingOf(binding.key), &binding);
    // A second key of an action, without a line of its own on the help card, has a first one.
    bool described = !binding.description.empty();
    for (const player::KeyBinding& other : player::KeyBindings()) {
      if (other.action != binding.action) continue;
      EXPECT_EQ(other.repeats, binding.repeats) << other.key;
      EXPECT_EQ(other.duty, binding.duty) << other.key;
      described = described || !other.description.empty();
    }
    EXPECT_TRUE(described);
    EXPECT_EQ(player::DutyOf(binding.action), binding.duty);
  }
  EXPECT_EQ(player::BindingOf("Enter"), nullptr);  // the prompt's, not the table's
  EXPECT_EQ(player::ActionFor("Ctrl+Q"), std::nullopt);
}

TEST(ActionSet, HoldsAnyAction) {
  for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
    const auto action = static_cast<Action>(i);
    const player::ActionSet one{action};
    for (int j = 0; j < static_cast<int>(Action::Count); ++j)
      EXPECT_EQ(one.Has(static_cast<Action>(j)), i == j) << i << " " << j;
  }
  EXPECT_FALSE(player::ActionSet{}.Has(Action::SavePaletteFile));
}

}  // namespace
