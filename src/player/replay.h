// Running the demo under the player: from power-on, again after every seek backwards, until the
// program ends; and the gate that hands on only the frames the player shows, each with the
// colour-table entries that changed since the frame of the run before it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "gfx/vga.h"
#include "player/frame_xray.h"
#include "player/player.h"
#include "runtime/runtime.h"

namespace player {

using ChangedEntries = std::bitset<256>;

// Receives the frames the player shows, in order.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void Show(const vga::FrameView& frame, const ChangedEntries& changed) = 0;
  // With outputs attached, each frame the run goes through unseen on its way to the start: the
  // outputs take every frame of the run, as a headless run's do, so that each is read against
  // the one before it.
  virtual void Pass(const vga::FrameView&) {}
};

class FrameGate : public vga::Backend {
 public:
  FrameGate(Player& player, FrameSink& sink) : player_(player), sink_(sink) {}
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // After a power-on there is no frame before the next one.
  void Restarted() {
    have_previous_ = false;
    if (xray_ != nullptr) xray_->Restarted();
  }
  // Keeps the frame before each one shown for the X-ray panel.
  void Watch(FrameXray* xray) { xray_ = xray; }

 private:
  Player& player_;
  FrameSink& sink_;
  std::array<std::uint8_t, vga::kDacBytes> previous_{};
  bool have_previous_ = false;
  FrameXray* xray_ = nullptr;
};

// Runs the demo from power-on under the player and the gate (in the data directory as set),
// again after each seek backwards, until it ends. Returns how it ended: ProgramEnd{} after a
// complete run or a quit, or the run-time error with its report. The adapter is left detached.
runtime::ProgramEnd RunPlayer(Player& player, FrameGate& gate);

}  // namespace player
