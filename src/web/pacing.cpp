// The page's emulated time.
#include "web/pacing.h"

#include <cmath>

#include "gfx/vga.h"

namespace web {
namespace {

constexpr double kRetracesPerMs =
    static_cast<double>(vga::kRefreshHz) / (static_cast<double>(vga::kRefreshPer) * 1000.0);

}  // namespace

double Pacing::position_at(double now_ms) const {
  if (held()) return origin_retraces_;
  return origin_retraces_ + (now_ms - origin_ms_) * speed_ * kRetracesPerMs;
}

void Pacing::rebase(double now_ms) {
  origin_retraces_ = position_at(now_ms);
  origin_ms_ = now_ms;
}

void Pacing::StartAt(std::uint64_t retrace, double now_ms) {
  origin_retraces_ = static_cast<double>(retrace);
  origin_ms_ = now_ms;
}

std::uint64_t Pacing::DueAt(double now_ms) const {
  const double position = position_at(now_ms);
  return position <= 0 ? 0 : static_cast<std::uint64_t>(std::floor(position));
}

void Pacing::SetPaused(bool paused, double now_ms) {
  rebase(now_ms);
  paused_ = paused;
}

void Pacing::SetHidden(bool hidden, double now_ms) {
  rebase(now_ms);
  hidden_ = hidden;
}

void Pacing::SetSpeed(double speed, double now_ms) {
  rebase(now_ms);
  speed_ = speed;
}

void Pacing::Step() {
  origin_retraces_ = std::floor(origin_retraces_) + 1;
}

}  // namespace web
