// The transport and the clock of the player.
#include "player/player.h"

#include <algorithm>
#include <climits>

#include "driver/entry.h"
#include "player/chapters.h"
#include "player/frame_time.h"
#include "runtime/runtime.h"

namespace player {
namespace {

class Entered {
 public:
  explicit Entered(Pacer& pacer) : pacer_(pacer) { pacer_.Enter(); }
  ~Entered() { pacer_.Leave(); }
  Entered(const Entered&) = delete;
  Entered& operator=(const Entered&) = delete;

 private:
  Pacer& pacer_;
};

}  // namespace

std::string SpeedText(int speed_index) {
  const Speed s = kSpeeds[static_cast<std::size_t>(std::clamp(speed_index, 0, kFastestSpeed))];
  return s.den == 1 ? std::to_string(s.num) + "x" : "1/" + std::to_string(s.den) + "x";
}

int SpeedIndex(double speed) {
  for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
    if (speed * kSpeeds[i].den == kSpeeds[i].num) return static_cast<int>(i);
  }
  return -1;
}

Player::Player(Pacer& pacer, const StartPoint& start)
    : pacer_(pacer),
      paused_(start.paused),
      speed_(std::clamp(start.speed_index, 0, kFastestSpeed)),
      outputs_attached_(start.outputs_attached),
      last_(std::clamp<std::uint64_t>(start.last_frame, 1, kDemoFrames)) {
  anchor_ns_ = pacer_.NowNs();
  if (!outputs_attached_) {
    if (start.loop_last != 0) SetLoop(start.loop_first, start.loop_last);
    loop_.whole = start.loop_whole;
  }
  // Paused at the start, the first frame is still shown: as a seek to it.
  if (start.frame > 1 || paused_) {
    target_ = clamp(static_cast<std::int64_t>(
        std::min<std::uint64_t>(start.frame, static_cast<std::uint64_t>(INT64_MAX))));
  }
}

std::uint64_t Player::clamp(std::int64_t frame) const {
  return static_cast<std::uint64_t>(
      std::clamp<std::int64_t>(frame, 1, static_cast<std::int64_t>(last_)));
}

void Player::anchor(std::uint64_t frame) {
  anchor_frame_ = frame;
  anchor_ns_ = pacer_.NowNs();
}

std::int64_t Player::deadline_ns(std::uint64_t retrace) const {
  const Speed s = kSpeeds[static_cast<std::size_t>(speed_)];
  const std::uint64_t frames = retrace > anchor_frame_ ? retrace - anchor_frame_ : 0;
  return anchor_ns_ + RetraceTimeNs(frames) * s.den / s.num;
}

void Player::WaitFor(std::uint64_t retrace) {
  const Entered entered_player(pacer_);
  next_ = retrace;
  // The clock is read only after a wait: a seek's replay never waits, and a clock's reading may
  // cost more than the demo's frame (in the page, a call out to the browser).
  if (woke_ns_ >= 0) busy_ns_ += pacer_.NowNs() - woke_ns_;
  woke_ns_ = -1;
  for (;;) {
    if (rewind_) throw Rewind{};
    if (target_ != 0) return;  // on the way to a seek's target: virtual time
    if (paused_) {
      pacer_.WaitUntil(Pacer::kForever);
      continue;
    }
    const std::int64_t deadline = deadline_ns(retrace);
    const std::int64_t now = pacer_.NowNs();
    if (now >= deadline) {
      if (const std::uint64_t back = loop_back_from(retrace - 1); back != 0) {
        rewind_ = true;
        target_ = back;
        continue;
      }
      if (retrace > last_) throw runtime::ProgramEnd{0};
      late_.Add(now - deadline);
      woke_ns_ = now;
      return;
    }
    pacer_.WaitUntil(deadline);
  }
}

bool Player::Deliver(std::uint64_t frame) {
  const Entered entered(pacer_);
  next_ = frame + 1;
  if (rewind_) return false;
  if (target_ != 0) {
    if (frame < target_) return false;
    target_ = 0;
    anchor(frame);
  }
  shown_ = frame;
  return true;
}

std::uint64_t Player::PositionFromDemo() {
  const Entered entered(pacer_);
  return position();
}

void Player::Restarted() {
  const Entered entered(pacer_);
  rewind_ = false;
  shown_ = 0;
  next_ = 1;
  woke_ns_ = -1;
}

bool Player::Ended() {
  const Entered entered(pacer_);
  for (;;) {
    if (rewind_ || target_ != 0) {
      rewind_ = false;
      return true;
    }
    if (paused_) {
      pacer_.WaitUntil(Pacer::kForever);
      continue;
    }
    const std::uint64_t back = loop_back_from(shown_);
    if (back == 0) return false;
    // The last frame shows for its whole period before the loop goes back.
    const std::int64_t deadline = deadline_ns(shown_ + 1);
    if (pacer_.NowNs() >= deadline) {
      target_ = back;
      return true;
    }
    pacer_.WaitUntil(deadline);
  }
}

std::uint64_t Player::loop_back_from(std::uint64_t shown) const {
  // Played from after its end (a start or a seek there), a loop goes back at the run's end: a
  // loop never lets the run end.
  if (loop_.last != 0 && (shown == loop_.last || shown >= last_)) return loop_.first;
  if (loop_.whole && shown >= last_) return 1;
  return 0;
}

bool Player::loops_refused() {
  if (!outputs_attached_) return false;
  refuse("outputs take every frame: no loop");
  return true;
}

void Player::SetLoop(std::uint64_t first, std::uint64_t last) {
  if (loops_refused()) return;
  const std::uint64_t a = clamp(static_cast<std::int64_t>(std::min<std::uint64_t>(first, last_)));
  const std::uint64_t b = clamp(static_cast<std::int64_t>(std::min<std::uint64_t>(last, last_)));
  loop_.first = std::min(a, b);
  loop_.last = std::max(a, b);
}

void Player::MarkLoop() {
  if (loops_refused()) return;
  const std::uint64_t at = std::max<std::uint64_t>(position(), 1);
  if (loop_.first == 0) {
    loop_ = LoopSpan{at, 0, false};
  } else if (loop_.last == 0) {
    SetLoop(loop_.first, at);
  } else {
    loop_.first = loop_.last = 0;
  }
}

void Player::SetLoopWhole(bool whole) {
  if (loops_refused()) return;
  // One loop at a time: the whole run takes the place of a loop A-B.
  loop_ = LoopSpan{0, 0, whole};
}

void Player::EndSeek(std::uint64_t reached) {
  const Entered entered(pacer_);
  target_ = 0;
  rewind_ = false;
  shown_ = reached;
}

void Player::refuse(const char* why) {
  note_ = why;
  note_ns_ = pacer_.NowNs();
}

void Player::SeekTo(std::uint64_t frame) {
  const std::uint64_t to = clamp(static_cast<std::int64_t>(
      std::min<std::uint64_t>(frame, static_cast<std::uint64_t>(INT64_MAX))));
  if (to == position()) return;
  if (outputs_attached_ && !(paused_ && !seeking() && to == shown_ + 1)) {
    refuse("outputs take every frame: no seeking");
    return;
  }
  // The target's retrace has passed, or is passing: run again from power-on.
  if (to < next_) rewind_ = true;
  target_ = to;
}

void Player::SetPaused(bool paused) {
  if (paused_ && !paused) anchor(shown_);
  paused_ = paused;
}

void Player::SetSpeed(int speed_index) {
  speed_index = std::clamp(speed_index, 0, kFastestSpeed);
  if (speed_index == speed_) return;
  if (outputs_attached_) {
    refuse("outputs take every frame: the speed stays 1x");
    return;
  }
  anchor(shown_);
  speed_ = speed_index;
}

bool Player::Apply(Action action) {
  const auto from = static_cast<std::int64_t>(std::max<std::uint64_t>(position(), 1));
  const std::size_t chapter = ChapterAt(static_cast<std::uint64_t>(from));
  const auto seek_by = [&](std::int64_t frames) { SeekTo(clamp(from + frames)); };
  const auto five_s = static_cast<std::int64_t>(FramesInSeconds(5));
  const auto minute = static_cast<std::int64_t>(FramesInSeconds(60));
  switch (action) {
    case Action::TogglePause:
      SetPaused(!paused_);
      return true;
    case Action::StepForward:
      paused_ = true;
      seek_by(1);
      return true;
    case Action::StepBack:
      paused_ = true;
      seek_by(-1);
      return true;
    case Action::Forward:
      seek_by(paused_ ? 1 : five_s);
      return true;
    case Action::Back:
      seek_by(paused_ ? -1 : -five_s);
      return true;
    case Action::MinuteForward:
      seek_by(minute);
      return true;
    case Action::MinuteBack:
      seek_by(-minute);
      return true;
    case Action::NextChapter:
      if (chapter + 1 < Chapters().size()) SeekTo(Chapters()[chapter + 1].first);
      return true;
    case Action::PreviousChapter:
      SeekTo(Chapters()[chapter > 0 ? chapter - 1 : 0].first);
      return true;
    case Action::FirstFrame:
      SeekTo(1);
      return true;
    case Action::LastChapter:
      SeekTo(Chapters().back().first);
      return true;
    case Action::Faster:
      SetSpeed(speed_ + 1);
      return true;
    case Action::Slower:
      SetSpeed(speed_ - 1);
      return true;
    case Action::NormalSpeed:
      SetSpeed(kNormalSpeed);
      return true;
    case Action::MarkLoop:
      MarkLoop();
      return true;
    case Action::LoopWhole:
      SetLoopWhole(!loop_.whole);
      return true;
    default:
      return false;
  }
}

}  // namespace player
