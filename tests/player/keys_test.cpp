// The key table's repeats column: held down, only the keys that step or seek act again, so that
// a held Space, Tab or bracket acts once.
#include "player/keys.h"

#include <gtest/gtest.h>

namespace {

using player::Action;
using player::Key;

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
      EXPECT_EQ(player::KeyRepeats(binding.key), row.repeats) << binding.label;
    }
    EXPECT_GT(keys, 0) << "an action without a key: " << static_cast<int>(row.action);
  }
}

}  // namespace
