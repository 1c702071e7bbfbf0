// The replay loop and the frame gate.
#include "player/replay.h"

#include <cstring>
#include <utility>

#include "driver/entry.h"
#include "driver/power_on.h"
#include "runtime/runtime.h"

namespace player {

void FrameGate::ShowView(const vga::FrameView& frame) {
  const bool shown = player_.Deliver(frame.number);
  if (xray_ != nullptr) xray_->Saw(frame, shown, player_.PositionFromDemo());
  if (shown) {
    ChangedEntries changed;
    if (have_previous_) {
      for (std::size_t i = 0; i < 256; ++i)
        changed[i] = std::memcmp(frame.dac + 3 * i, previous_.data() + 3 * i, 3) != 0;
    }
    sink_.Show(frame, changed);
  } else if (player_.outputs_attached()) {
    sink_.Pass(frame);
  }
  std::memcpy(previous_.data(), frame.dac, vga::kDacBytes);
  have_previous_ = true;
}

runtime::ProgramEnd RunPlayer(Player& player, FrameGate& gate) {
  struct Detach {
    ~Detach() { vga::Attach(nullptr, nullptr); }
  } detach;
  for (;;) {
    PowerOn();
    player.Restarted();
    gate.Restarted();
    vga::Attach(&player, &gate);
    try {
      DemoMain();
      if (!player.Ended()) return {};
    } catch (const Rewind&) {
    } catch (runtime::ProgramEnd& end) {
      return std::move(end);
    }
  }
}

}  // namespace player
