// The page's emulated time: where the display is, in retraces, at a given performance.now().
//
// Playing at speed s from position p0 at time t0, the position at t is
// p0 + (t - t0) * s * 125875 / 1796000 retraces (t in milliseconds), from one fixed origin, so no
// error accumulates however long it plays; the retraces due are those at or before it. Holding
// (the user's pause, or the tab hidden) freezes the position; letting go starts a new origin.
#pragma once

#include <cstdint>

namespace web {

class Pacing {
 public:
  // The display has just shown retrace `retrace` at time now_ms.
  void StartAt(std::uint64_t retrace, double now_ms);
  // The last retrace due at now_ms.
  std::uint64_t DueAt(double now_ms) const;

  void SetPaused(bool paused, double now_ms);
  void SetHidden(bool hidden, double now_ms);
  void SetSpeed(double speed, double now_ms);
  // While paused: lets exactly one more retrace be due.
  void Step();

  bool paused() const { return paused_; }
  double speed() const { return speed_; }

 private:
  bool held() const { return paused_ || hidden_; }
  double position_at(double now_ms) const;
  // Freezes the position at now_ms as the new origin.
  void rebase(double now_ms);

  double origin_retraces_ = 0;
  double origin_ms_ = 0;
  double speed_ = 1;
  bool paused_ = false;
  bool hidden_ = false;
};

}  // namespace web
