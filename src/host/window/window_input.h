// What the window's events do: keys and clicks drive the player and the overlay, the pointer
// shows the overlay, closing the window asks for a quit, and anything that changes what is on the
// screen asks for a redraw.
#pragma once

#include <SDL.h>

#include <string_view>
#include <utility>

#include "gfx/vga.h"
#include "host/window/full_screen.h"
#include "host/window/presenter.h"
#include "host/window/save_place.h"
#include "host/window/window_pacer.h"
#include "player/overlay.h"
#include "player/player.h"

namespace host {

class WindowInput {
 public:
  WindowInput(SDL_Window* window, Presenter& presenter, FullScreen& full_screen,
              player::Player& transport, WindowPacer& pacer, player::Overlay& overlay)
      : window_(window),
        presenter_(presenter),
        full_screen_(full_screen),
        transport_(transport),
        pacer_(pacer),
        overlay_(overlay) {}

  void Handle(const SDL_Event& event);
  // The frame on the screen, which F12 saves.
  void Showing(const vga::Frame* frame) { shown_ = frame; }
  // Where F12, Shift+F12 and C save.
  void SaveIn(SavePlace place) { save_place_ = std::move(place); }
  const SavePlace& save_place() const { return save_place_; }
  // Whether an event since the last call changed what the screen must show.
  bool TakeRedraw() { return std::exchange(redraw_, false); }
  // Whether Shift+F12 asked since the last call for what is on the screen to be saved.
  bool TakeScreenPicture() { return std::exchange(screen_picture_, false); }

 private:
  void on_key(const SDL_KeyboardEvent& key);
  // While the prompt is open it takes a character of SDL's text input and every key.
  bool prompt(char typed);
  bool prompt(std::string_view key);
  void on_click(const SDL_MouseButtonEvent& button);
  void act(player::Action action);
  void quit();
  std::pair<int, int> to_output(int x, int y) const;

  SDL_Window* window_;
  Presenter& presenter_;
  FullScreen& full_screen_;
  player::Player& transport_;
  WindowPacer& pacer_;
  player::Overlay& overlay_;
  const vga::Frame* shown_ = nullptr;
  bool redraw_ = false;
  bool screen_picture_ = false;
  // The key just pressed opened the prompt: its text, which follows, is not typed into it.
  bool opening_text_ = false;
  SavePlace save_place_;
};

}  // namespace host
