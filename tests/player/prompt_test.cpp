// G's prompt: what Enter makes of a text (a frame, or a refusal that names what would be right),
// and the prompt as the hosts drive it: while open it takes every key and character before the
// key table, Backspace edits, a refused entry stays for correcting, Esc closes it where it was.
#include "player/prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "player/dispatch.h"
#include "player/no_wait.h"
#include "player/overlay.h"

namespace {

using player::Action;

using qbtest::NoWait;

TEST(Prompt, EntriesAreFramesOrTimesElseRefusedSayingWhatWouldBeRight) {
  const std::string kNot = "not a frame 1-25481 or a time m:ss.mmm";
  const std::string kAfter = "after the last frame, 25481 at 6:03.552";
  const struct {
    const char* text;
    std::uint64_t frame;  // 0: refused with the refusal
    std::string refusal;
  } cases[] = {
      {"700", 700, ""},
      {"1", 1, ""},
      {"25481", 25481, ""},
      {"1:00", 4206, ""},
      {"1:00.5", 4241, ""},
      {"6:03.566", 25481, ""},
      {"", 0, "type a frame 1-25481 or a time m:ss.mmm"},
      // Letters are no part of a frame or a time: none of these is read as its digits.
      {"1e3", 0, kNot},
      {"0x10", 0, kNot},
      {"12ab34", 0, kNot},
      {"12?", 0, kNot},
      {" 12", 0, kNot},
      {"0", 0, kNot},
      {"1.2.3", 0, kNot},
      {"1:99", 0, kNot},
      {"2000.", 0, kNot},
      {"-5", 0, kNot},
      {"25482", 0, kAfter},
      {"6:03.567", 0, kAfter},
      {"7:00", 0, kAfter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const player::PromptEntry entry = player::ReadPromptEntry(c.text);
    EXPECT_EQ(entry.frame.value_or(0), c.frame);
    EXPECT_EQ(entry.refusal, c.refusal);
  }
}

TEST(Prompt, TakesEveryKeyWhileOpenEditsGoesAndRefuses) {
  NoWait pacer;
  player::Player transport(pacer, player::StartPoint{100, true});
  player::Overlay overlay;
  const player::Prompt& prompt = overlay.prompt();
  const auto type = [&](const char* text) {
    for (const char* c = text; *c != '\0'; ++c)
      EXPECT_TRUE(player::PromptTakesChar(*c, transport, overlay, 0));
  };
  // Closed, it takes nothing and the key table acts.
  EXPECT_FALSE(player::PromptTakesChar('5', transport, overlay, 0));
  EXPECT_FALSE(player::PromptTakesKey("Enter", transport, overlay, 0));

  player::Dispatch(Action::GoTo, transport, overlay, 0);
  ASSERT_TRUE(prompt.open());
  type("1e3");
  EXPECT_EQ(prompt.text(), "1e3");  // shown as typed, not dropped
  EXPECT_TRUE(player::PromptTakesKey("Enter", transport, overlay, 0));
  EXPECT_TRUE(prompt.open());
  EXPECT_EQ(prompt.refusal(), "not a frame 1-25481 or a time m:ss.mmm");
  EXPECT_EQ(transport.position(), 100u);
  // Editing takes the refusal back.
  EXPECT_TRUE(player::PromptTakesKey("Backspace", transport, overlay, 0));
  EXPECT_TRUE(prompt.refusal().empty());
  EXPECT_TRUE(player::PromptTakesKey("Backspace", transport, overlay, 0));
  type(":00.5");
  EXPECT_EQ(prompt.text(), "1:00.5");
  // The table's keys do nothing while it is open: Space does not play, '.' does not step.
  EXPECT_TRUE(player::PromptTakesKey("Space", transport, overlay, 0));
  EXPECT_TRUE(player::PromptTakesKey(".", transport, overlay, 0));
  EXPECT_TRUE(transport.paused());
  EXPECT_TRUE(player::PromptTakesKey("Enter", transport, overlay, 0));
  EXPECT_FALSE(prompt.open());
  EXPECT_EQ(transport.position(), 4241u);

  // Esc leaves the frame where it was; reopened, it starts empty.
  player::Dispatch(Action::GoTo, transport, overlay, 0);
  type("25482");
  player::PromptTakesKey("Enter", transport, overlay, 0);
  EXPECT_FALSE(prompt.refusal().empty());
  EXPECT_TRUE(player::PromptTakesKey("Esc", transport, overlay, 0));
  EXPECT_FALSE(prompt.open());
  EXPECT_EQ(transport.position(), 4241u);
  player::Dispatch(Action::GoTo, transport, overlay, 0);
  EXPECT_EQ(prompt.text(), "");
  EXPECT_TRUE(prompt.refusal().empty());

  // It holds at most kChars characters; one beyond ASCII shows as one '?', whatever its bytes.
  type("7\xc3\xa9");
  EXPECT_EQ(prompt.text(), "7?");
  type("12345678901234");
  EXPECT_EQ(prompt.text().size(), player::Prompt::kChars);
}

}  // namespace
