// The window's thread from the demo's start to its end: wait for events (frames from the demo's
// thread among them), take the newest frame, and draw it with the overlay over it, at most once
// a refresh of the display. The overlay that fades or blinks by itself is drawn again at about
// the display's rate; otherwise nothing is drawn until something changes.
#pragma once

#include <cstdint>

#include "gfx/vga.h"
#include "host/window/event_wait.h"
#include "host/window/frame_mailbox.h"
#include "host/window/full_screen.h"
#include "host/window/history_reader.h"
#include "host/window/presenter.h"
#include "host/window/screen_picture.h"
#include "host/window/window_input.h"
#include "host/window/window_pacer.h"
#include "host/window/window_sink.h"
#include "player/overlay.h"
#include "player/player.h"
#include "player/table_history.h"

namespace host {

class PresentLoop {
 public:
  struct Parts {
    Presenter& presenter;
    FullScreen& full_screen;
    WindowInput& input;
    EventWait& events;
    FrameMailbox& mailbox;
    WindowSink& sink;
    player::Player& transport;
    WindowPacer& pacer;
    player::Overlay& overlay;
    player::FrameXray& xray;
    player::TableHistory& history;
  };
  explicit PresentLoop(const Parts& parts) : p_(parts), reader_(parts.history) {}

  enum class End { DemoEnded, DisplayLost };
  // Until the demo's thread says the demo has ended, or the display goes away; after that the
  // display is not touched again.
  End Run();
  std::uint64_t presented() const { return presented_; }

 private:
  bool next_events(bool animating);  // false: the demo has ended
  void take_newest(int blink);
  void draw(std::int64_t now);
  void save_screen(const OverlayPainter& painter);
  player::TransportState state();

  Parts p_;
  const vga::Frame* shown_ = nullptr;
  player::ChangedEntries changed_;
  player::XrayFrame xray_;
  int blinking_ = -1;
  bool redraw_ = false;
  bool repeated_ = false;         // a frame taken that shows the picture already drawn
  bool drawn_animating_ = false;  // the last drawing changes with time alone
  bool drawn_read_ = false;       // the last drawing of the X-ray had the run's history read
  std::uint64_t presented_ = 0;
  ScreenPictureWriter screen_picture_;  // the last Shift+F12's file, finished before the end
  HistoryReader reader_;                // started when the X-ray or the palette view first opens
};

}  // namespace host
