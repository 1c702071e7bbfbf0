// The window's keyboard mapped onto the player's key table.
#include "host/window/sdl_keys.h"

namespace host {

// Translates one SDL key press by its keycode, so a letter follows the keyboard's layout and not
// the key's position. Modifiers matter just for L, F12 and Enter; elsewhere they are ignored, so
// Ctrl+Q gives the same key as Q.
std::optional<player::Key> PlayerKey(const SDL_Keysym& sym) {
  using player::Key;
  // The mask joins the left and right Alt bits, so either key counts; the Shift mask does the
  // same.
  const bool alt = (sym.mod & KMOD_ALT) != 0;
  const bool shift = (sym.mod & KMOD_SHIFT) != 0;
  switch (sym.sym) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_PERIOD:
      return Key::Period;
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_RIGHTBRACKET:
      return Key::RightBracket;
    case SDLK_LEFTBRACKET:
      return Key::LeftBracket;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_p:
      return Key::P;
    case SDLK_h:
      return Key::H;
    case SDLK_g:
      return Key::G;
    case SDLK_l:
      // SDL keeps the keycode SDLK_l while Shift is held, so the capital shows in the modifiers
      // alone.
      return shift ? Key::ShiftL : Key::L;
    case SDLK_F1:
      return Key::F1;
    case SDLK_q:
      return Key::Q;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_f:
      return Key::F;
    case SDLK_F11:
      return Key::F11;
    case SDLK_F12:
      return (sym.mod & KMOD_SHIFT) != 0 ? Key::ShiftF12 : Key::F12;
    case SDLK_i:
      return Key::I;
    case SDLK_s:
      return Key::S;
    case SDLK_x:
      return Key::X;
    case SDLK_t:
      return Key::T;
    case SDLK_c:
      return Key::C;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return alt ? Key::AltEnter : Key::Enter;
    default:
      // The caller then has no key for the prompt and no action to run.
      return std::nullopt;
  }
}

}  // namespace host
