// G's prompt, which takes a frame or a time to go to: the text typed, the keys and characters it
// takes, and what Enter makes of the text (the frame, or a refusal that says what would be right).
// The overlay holds one and draws it; every host hands it the characters typed and the keys by
// their names before the key table, while it is open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace player {

// What Enter makes of a text: the frame it names, or one line naming what would be right.
struct PromptEntry {
  std::optional<std::uint64_t> frame;
  std::string refusal;
};
// A frame of the run, from 1, or a time m:ss.mmm that names one (as ParseFrameOrTime reads them).
PromptEntry ReadPromptEntry(std::string_view text);

class Prompt {
 public:
  static constexpr std::size_t kChars = 12;

  bool open() const { return open_; }
  const std::string& text() const { return text_; }
  // Why the last Enter did not go: empty until an Enter is refused, and again once the text is
  // edited.
  const std::string& refusal() const { return refusal_; }

  // Opened, it is empty.
  void Open();
  void Close() { open_ = false; }
  // A character typed, up to kChars of them: a printable one as it is, any other as '?' (a
  // character beyond ASCII once, whatever its bytes), so that nothing typed goes unseen and
  // Enter refuses what no frame or time holds.
  void Type(char c);
  // The keys it takes by name: Backspace edits, Esc closes, Enter gives the frame typed and
  // closes, or says why not and stays open; any other key does nothing while it is open.
  std::optional<std::uint64_t> Key(std::string_view key);
  // Whether a key name is one of those three.
  static bool TakesKey(std::string_view key);

 private:
  bool open_ = false;
  std::string text_;
  std::string refusal_;
};

}  // namespace player
