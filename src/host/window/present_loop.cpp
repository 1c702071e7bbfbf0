// The window's present loop.
#include "host/window/present_loop.h"

#include <SDL.h>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/window/x11_display.h"

namespace host {
PresentLoop::End PresentLoop::Run() {
  for (;;) {
    // An overlay that fades or blinks by itself is drawn again at about the display's rate, and
    // once more after the last drawing made while it did: however late a loaded machine comes
    // back, the fade's end is drawn. While the run is still being described for an open X-ray
    // (on the reader's thread), the loop looks again at that rate for the moment it is.
    const bool describing = (p_.overlay.xray_open() || p_.overlay.palette_open()) &&
                            p_.history.frames() > 0 && !drawn_read_;
    const bool animating =
        drawn_animating_ || p_.overlay.Animating(state(), MonotonicNs()) || describing;
    const bool running = next_events(animating);
    if (X11DisplayLost()) return End::DisplayLost;
    if (!running) return End::DemoEnded;
    p_.sink.ClearWakeUp();
    const std::int64_t now = MonotonicNs();
    if (std::optional<std::string> note = screen_picture_.TakeNote()) {
      p_.overlay.Say(std::move(*note), now);
      redraw_ = true;
    }
    take_newest(p_.overlay.BlinkingEntry(now));
    if (p_.input.TakeRedraw() || animating) redraw_ = true;
    // A frame that shows what the screen shows already is drawn again only for the overlay,
    // which tells which frame it is.
    if (std::exchange(repeated_, false) && !redraw_ && p_.overlay.Visible(state(), now))
      redraw_ = true;
    if (redraw_) draw(now);
    if (X11DisplayLost()) return End::DisplayLost;
  }
}

player::TransportState PresentLoop::state() {
  const std::lock_guard lock(p_.pacer.mutex());
  return player::StateOf(p_.transport);
}

// Frames and the demo's end arrive as events.
bool PresentLoop::next_events(bool animating) {
  SDL_Event event;
  if (!p_.events.Next(event, animating ? 15 : 250)) return true;
  bool ended = false;
  do {
    if (event.type == p_.events.type()) {
      if (event.user.code == kDemoEnded) ended = true;
    } else {
      p_.input.Handle(event);
    }
  } while (!X11DisplayLost() && EventWait::Queued(event));
  return !ended;
}

void PresentLoop::take_newest(int blink) {
  if (const vga::Frame* newest = p_.mailbox.TakeNewest()) {
    shown_ = newest;
    changed_ = p_.mailbox.taken_changed();
    p_.input.Showing(shown_);
    ++presented_;
  } else if (shown_ == nullptr || blink == blinking_) {
    return;
  }
  if (p_.presenter.Upload(*shown_, blink)) {
    redraw_ = true;
  } else {
    repeated_ = true;
  }
  blinking_ = blink;
}

void PresentLoop::draw(std::int64_t now) {
  const player::TransportState now_state = state();
  const bool xray_wanted = p_.overlay.xray_open() || p_.overlay.palette_open();
  if (xray_wanted) {
    reader_.Start();
    // Until the run is read, the panel says what the analyser reads of the two frames on screen.
    drawn_read_ = p_.history.analysed();
    p_.xray.Take(xray_, !drawn_read_);
  }
  const bool overlay_shown = p_.overlay.Visible(now_state, now);
  p_.full_screen.PointerWanted(overlay_shown);
  OverlayPainter painter;
  if (overlay_shown) {
    painter = [&](player::Canvas& canvas, const PixelRect& rect) {
      player::Presented picture;
      picture.indices = p_.presenter.indices();
      picture.width = p_.presenter.width();
      picture.height = p_.presenter.height();
      picture.dac = shown_ != nullptr ? shown_->dac.data() : nullptr;
      picture.changed = changed_;
      picture.rect = {rect.x, rect.y, rect.w, rect.h};
      picture.xray = xray_wanted ? &xray_ : nullptr;
      picture.history = &p_.history;
      p_.overlay.Draw(canvas, picture, now_state, now);
    };
  }
  p_.presenter.SetPanels(p_.overlay.panels());
  p_.presenter.Draw(painter);
  p_.presenter.Present();  // waits for the display's refresh, where it can
  redraw_ = false;
  drawn_animating_ = p_.overlay.Animating(now_state, now);
  if (p_.input.TakeScreenPicture() && shown_ != nullptr) save_screen(painter);
}

// What the screen shows, overlay and all, where the saves go.
void PresentLoop::save_screen(const OverlayPainter& painter) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb = p_.presenter.Capture(painter, w, h);
  const SavePlace& place = p_.input.save_place();
  if (!rgb.empty()) {
    screen_picture_.Write(std::move(rgb), w, h, place.dir / ScreenPictureName(shown_->number),
                          place.home);
  }
}

}  // namespace host
