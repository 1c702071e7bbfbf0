// The player's transport and the clock it drives. Seeking is replay: the demo is a pure function
// of the frame number, so a seek backwards unwinds the running demo (Rewind, thrown from the
// clock), the demo starts again from power-on and runs on virtual time, its frames dropped, up to
// the target; real time takes over from there. A seek forwards just runs ahead. Pause holds the
// clock, a step lets one retrace through, and speed only scales the deadlines. A loop is a seek
// at its end: played up to the end of its last frame, the run goes back to its first (the whole
// run: after the last frame, power-on and frame 1), so what a loop shows is a straight run's;
// played from after a loop's end, the run goes back to its first at the run's end. One loop at a
// time: A-B or the whole run.
//
// The host supplies the time and the waiting (Pacer) and serialises the calls: the window makes
// them under one lock, which its Pacer takes in Enter and gives up while it waits; the web page
// has one thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gfx/vga.h"
#include "player/keys.h"
#include "player/lateness.h"

namespace player {

class Pacer {
 public:
  static constexpr std::int64_t kForever = INT64_MAX;
  virtual ~Pacer() = default;
  // Nanoseconds on a monotonic clock.
  virtual std::int64_t NowNs() = 0;
  // Returns at deadline_ns, or sooner when the host has changed the player (a key, a click); the
  // player looks again either way. May throw runtime::ProgramEnd to end the program (a quit).
  virtual void WaitUntil(std::int64_t deadline_ns) = 0;
  // Around the player's work on the demo's side, for a host that calls the player from another
  // thread as well.
  virtual void Enter() {}
  virtual void Leave() {}
};

// Thrown from the clock to unwind the demo for a seek backwards; the replay loop catches it.
struct Rewind {};

struct Speed {
  int num, den;
};
inline constexpr std::array<Speed, 5> kSpeeds{{{1, 4}, {1, 2}, {1, 1}, {2, 1}, {4, 1}}};
inline constexpr int kNormalSpeed = 2;
inline constexpr int kFastestSpeed = static_cast<int>(kSpeeds.size()) - 1;
// "1/4x", "1x", "2x".
std::string SpeedText(int speed_index);
// The index of an exact speed of kSpeeds, or -1.
int SpeedIndex(double speed);

struct StartPoint {
  std::uint64_t frame = 1;
  bool paused = false;
  int speed_index = kNormalSpeed;
  // Outputs take every frame in order: with them, no seek other than one step forward while
  // paused, and no change of speed.
  bool outputs_attached = false;
  // The run ends after this frame (a --range's last): played on past it, the program ends with
  // status 0, and no seek goes beyond it.
  std::uint64_t last_frame = UINT64_MAX;
  // A loop from the start: loop_first to loop_last (0 for none), or the whole run.
  std::uint64_t loop_first = 0, loop_last = 0;
  bool loop_whole = false;
};

// The loop as the information and the timelines show it: first and last 0 when there is none;
// last 0 while only its start is marked.
struct LoopSpan {
  std::uint64_t first = 0, last = 0;
  bool whole = false;
  bool operator==(const LoopSpan&) const = default;
};

class Player : public vga::Clock {
 public:
  Player(Pacer& pacer, const StartPoint& start);

  // ---- the demo's side (the replay loop and the frame gate) ----
  void WaitFor(std::uint64_t retrace) override;
  // For each frame the adapter hands on: true to show it (and give it to the outputs), false for
  // a frame run through on the way to a seek's target.
  bool Deliver(std::uint64_t frame);
  // The demo starts again from power-on.
  void Restarted();
  // The demo ran to its end: true when it must run again (a seek came, or comes while paused at
  // the end), false when the program ends.
  bool Ended();
  // The run stopped on the way to a seek's target (its data failed there): the seek is over, and
  // the frame the run reached is the one on screen, as the host shows it.
  void EndSeek(std::uint64_t reached);
  // position() for the demo's side, which reads it while the host may seek.
  std::uint64_t PositionFromDemo();

  // ---- the host's side ----
  // Carries out a transport action; false for an action that is not the transport's. A refused
  // one leaves a note.
  bool Apply(Action action);
  void SeekTo(std::uint64_t frame);
  void SetPaused(bool paused);
  // The speed of kSpeeds at that index, clamped to the list; refused while outputs are attached.
  void SetSpeed(int speed_index);
  // The loop's ends, in either order, clamped to the run; refused while outputs are attached.
  void SetLoop(std::uint64_t first, std::uint64_t last);
  // l: marks the start at the frame on screen, then the end, then clears the loop.
  void MarkLoop();
  // L: the whole run, in place of a loop A-B, or no loop.
  void SetLoopWhole(bool whole);

  // The frame on screen (0 before the first), or a seek's target while the seek runs.
  std::uint64_t position() const { return target_ != 0 ? target_ : shown_; }
  std::uint64_t shown() const { return shown_; }
  bool seeking() const { return target_ != 0; }
  bool paused() const { return paused_; }
  int speed_index() const { return speed_; }
  bool outputs_attached() const { return outputs_attached_; }
  const LoopSpan& loop() const { return loop_; }
  // The last refusal and when it was made (empty when there was none).
  const std::string& note() const { return note_; }
  std::int64_t note_ns() const { return note_ns_; }

  // What --stats reports of the retraces paced in real time: how late each wake-up was, and how
  // long the emulation worked between them.
  std::int64_t late_quantile_ns(double q) const { return late_.quantile_ns(q); }
  std::int64_t worst_late_ns() const { return late_.worst_ns(); }
  std::uint64_t paced_retraces() const { return late_.count(); }
  std::int64_t busy_ns() const { return busy_ns_; }

 private:
  std::int64_t deadline_ns(std::uint64_t retrace) const;
  void anchor(std::uint64_t frame);
  void refuse(const char* why);
  std::uint64_t clamp(std::int64_t frame) const;
  bool loops_refused();
  // Where the run goes when the frame after `shown` is due: a loop's first frame, or 0.
  std::uint64_t loop_back_from(std::uint64_t shown) const;

  Pacer& pacer_;
  std::uint64_t shown_ = 0;
  std::uint64_t next_ = 1;    // the retrace the demo waits for, or will wait for next
  std::uint64_t target_ = 0;  // a seek's frame; 0 when none runs
  bool rewind_ = false;
  bool paused_;
  int speed_;
  bool outputs_attached_;
  std::uint64_t last_;
  LoopSpan loop_;
  // Deadlines count from the last frame shown at a change of speed, a resume or a seek.
  std::uint64_t anchor_frame_ = 0;
  std::int64_t anchor_ns_ = 0;
  std::string note_;
  std::int64_t note_ns_ = 0;

  Lateness late_;
  std::int64_t busy_ns_ = 0;
  std::int64_t woke_ns_ = -1;
};

}  // namespace player
