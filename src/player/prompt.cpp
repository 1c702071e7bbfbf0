// The prompt's text and what Enter makes of it.
#include "player/prompt.h"

#include "driver/entry.h"
#include "player/frame_time.h"

namespace player {
namespace {

std::string frames_and_times() {
  return "a frame 1-" + std::to_string(kDemoFrames) + " or a time m:ss.mmm";
}

}  // namespace

PromptEntry ReadPromptEntry(std::string_view text) {
  if (text.empty()) return {std::nullopt, "type " + frames_and_times()};
  const std::optional<std::uint64_t> frame = ParseFrameOrTime(text);
  if (!frame) return {std::nullopt, "not " + frames_and_times()};
  // A number past the run gets its own refusal, giving the last frame and its time, rather than
  // being clamped to the end.
  if (*frame > kDemoFrames) {
    return {std::nullopt, "after the last frame, " + std::to_string(kDemoFrames) + " at " +
                              TimeText(kDemoFrames)};
  }
  return {frame, ""};
}

void Prompt::Open() {
  open_ = true;
  text_.clear();
  refusal_.clear();
}

void Prompt::Type(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // The bytes after the first of a character beyond ASCII.
  if (byte >= 0x80 && byte < 0xc0) return;
  if (!open_ || text_.size() >= kChars) return;
  // A two-byte character adds one '?' for its lead byte, its second having been dropped above. The
  // text therefore holds one byte a character, which lets Backspace remove just the last byte.
  text_ += byte >= 0x20 && byte < 0x7f ? c : '?';
  refusal_.clear();
}

std::optional<std::uint64_t> Prompt::Key(std::string_view key) {
  if (!open_) return std::nullopt;
  if (key == "Backspace") {
    if (!text_.empty()) text_.pop_back();
    refusal_.clear();
  } else if (key == "Esc") {
    // The text and any refusal stay behind; the next Open clears them.
    open_ = false;
  } else if (key == "Enter") {
    PromptEntry entry = ReadPromptEntry(text_);
    refusal_ = std::move(entry.refusal);
    // Stays open on a refusal, with the text kept for editing. Only the refusal was moved out of
    // entry, so the frame is still there to return.
    open_ = !entry.frame;
    return entry.frame;
  }
  return std::nullopt;
}

bool Prompt::TakesKey(std::string_view key) {
  return key == "Backspace" || key == "Esc" || key == "Enter";
}

}  // namespace player
