// The window's keys, pointer and window events.
#include "host/window/window_input.h"

#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "host/clock/quit.h"
#include "host/frame/frame_image.h"
#include "host/output/output_file.h"
#include "host/output/png_writer.h"
#include "host/window/sdl_keys.h"
#include "player/look.h"
#include "player/palette_file.h"

namespace host {
namespace {

// Turns SDL events into calls on the player, overlay, presenter and full-screen state, and saves
// the shown frame or its palette. A key goes first to the prompt, then through the player's
// actions to act, which carries out whatever duty Dispatch leaves to the window. Every use of
// transport_ here holds the pacer's mutex, and a change is followed by Notify so that the pacer's
// wait can take it up. Handlers set redraw_ to ask for a new picture and screen_picture_ to ask
// for a saved one.
std::string save_frame(const vga::Frame& frame, const SavePlace& place) {
  IndexedImage image;
  ToIndexedImage(frame, image);
  char name[48];
  std::snprintf(name, sizeof name, "quentaribol-frame-%06" PRIu64 ".png", frame.number);
  return SaveFile(place.dir / name, place.home, [&](const std::string& path, std::string& error) {
    return WriteIndexedPng(path, image, error);
  });
}

std::string save_palette(const vga::Frame& frame, const SavePlace& place) {
  const std::string text = player::GimpPalette(frame.dac.data(), frame.number);
  // The writer captures text by reference, which holds because SaveFile calls it before returning.
  return SaveFile(place.dir / player::PaletteFileName(frame.number), place.home,
                  [&](const std::string& path, std::string& error) {
                    return WriteWholeFile(path, text.data(), text.size(), error);
                  });
}

}  // namespace

void WindowInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit();
      break;
    case SDL_KEYDOWN:
      on_key(event.key);
      break;
    case SDL_TEXTINPUT:
      // The text of the key that opened the prompt is not typed into it.
      if (!std::exchange(opening_text_, false)) {
        // SDL's text is UTF-8 and goes in byte by byte, so a character outside ASCII reaches the
        // prompt as several chars.
        for (const char* c = event.text.text; *c != '\0'; ++c)
          prompt(*c);
      }
      redraw_ = true;
      break;
    case SDL_MOUSEMOTION: {
      const auto [x, y] = to_output(event.motion.x, event.motion.y);
      overlay_.PointerAt(x, y);
      overlay_.Poke(MonotonicNs());
      redraw_ = true;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) on_click(event.button);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) overlay_.PointerLeft();
      redraw_ = true;
      break;
    // SDL sends this when the contents of render targets are lost, so the picture has to be drawn
    // again.
    case SDL_RENDER_TARGETS_RESET:
      redraw_ = true;
      break;
    default:
      break;
  }
}

bool WindowInput::prompt(char typed) {
  const std::lock_guard lock(pacer_.mutex());
  const bool taken = player::PromptTakesChar(typed, transport_, overlay_, MonotonicNs());
  if (taken) pacer_.Notify();
  return taken;
}

bool WindowInput::prompt(std::string_view key) {
  const std::lock_guard lock(pacer_.mutex());
  const bool taken = player::PromptTakesKey(key, transport_, overlay_, MonotonicNs());
  if (taken) pacer_.Notify();
  return taken;
}

void WindowInput::on_key(const SDL_KeyboardEvent& key) {
  redraw_ = true;
  // A key's text comes after it, before the next key.
  opening_text_ = false;
  const std::optional<std::string_view> player_key = PlayerKey(key.keysym);
  // A key the prompt has used must not also run as a command.
  if (player_key && prompt(*player_key)) return;
  const std::optional<player::Action> action =
      player_key ? player::ActionFor(*player_key) : std::nullopt;
  // The screen as it is when the key goes down: this key does not bring up the information.
  if (action == player::Action::ScreenPicture) {
    // Repeats are ignored, so holding the key down asks for one picture.
    if (key.repeat == 0) screen_picture_ = true;
    return;
  }
  overlay_.Poke(MonotonicNs());
  // An action exists only when player_key does, so the dereference in KeyRepeats is valid.
  if (action && (key.repeat == 0 || player::KeyRepeats(*player_key))) {
    act(*action);
    // Set after the action has run, so that the text event still to come from this same key is
    // dropped; any other action leaves the flag false.
    opening_text_ = action == player::Action::GoTo;
  }
}

void WindowInput::on_click(const SDL_MouseButtonEvent& button) {
  const auto [x, y] = to_output(button.x, button.y);
  const auto [ow, oh] = presenter_.OutputSize();
  const PixelRect p = presenter_.picture_rect();
  // The layout is in output pixels, which is why the click goes through to_output before being
  // compared with it.
  const player::Layout layout = overlay_.LayoutOn(ow, oh, {p.x, p.y, p.w, p.h});
  overlay_.PointerAt(x, y);
  std::uint64_t playhead = 0;
  {
    // Held just for the read; the overlay then works out the seek from this copy without keeping
    // the mutex from the demo's thread.
    const std::lock_guard lock(pacer_.mutex());
    playhead = transport_.position();
  }
  if (const std::optional<std::uint64_t> seek =
          overlay_.ClickAt(x, y, layout, MonotonicNs(), playhead)) {
    {
      const std::lock_guard lock(pacer_.mutex());
      transport_.SeekTo(*seek);
    }
    pacer_.Notify();
  }
  redraw_ = true;
}

void WindowInput::act(player::Action action) {
  player::HostDuty duty;
  {
    // The lock ends before the duty is carried out, so that writing a file below does not hold up
    // a thread that needs the mutex.
    const std::lock_guard lock(pacer_.mutex());
    duty = player::Dispatch(action, transport_, overlay_, MonotonicNs());
  }
  pacer_.Notify();
  switch (duty) {
    case player::HostDuty::Quit:
      quit();
      break;
    case player::HostDuty::FullScreen:
      full_screen_.Toggle();
      break;
    case player::HostDuty::Screenshot:
      // With no frame shown yet there is nothing to save, and the key passes without a note.
      if (shown_ != nullptr) overlay_.Say(save_frame(*shown_, save_place_), MonotonicNs());
      break;
    case player::HostDuty::Look:
      presenter_.SetLook(player::Toggled(presenter_.look(), action));
      break;
    case player::HostDuty::ScreenPicture:
      screen_picture_ = true;
      break;
    case player::HostDuty::SavePaletteFile:
      if (shown_ != nullptr) overlay_.Say(save_palette(*shown_, save_place_), MonotonicNs());
      break;
    case player::HostDuty::None:
      break;
  }
  redraw_ = true;
}

void WindowInput::quit() {
  // The flag is set before Notify, so a wait that wakes up finds it already set.
  QuitRequested().store(true);
  pacer_.Notify();
}

// The pointer in the renderer's output pixels, which differ from the window's on a HiDPI display.
std::pair<int, int> WindowInput::to_output(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const auto [ow, oh] = presenter_.OutputSize();
  // Multiplying before dividing keeps the integer result exact to the pixel: x = 101 in a window
  // 800 wide with an output of 1200 gives 151, where dividing first would give 0. A window size of
  // 0 leaves the coordinate as it is.
  return {ww > 0 ? x * ow / ww : x, wh > 0 ? y * oh / wh : y};
}

}  // namespace host
