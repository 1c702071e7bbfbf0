// The window's keyboard mapped onto the player's key names.
#include "host/window/sdl_keys.h"

namespace host {
namespace {

// A key with a modifier before the same key without.
constexpr SdlKey kSdlKeys[] = {
    {SDLK_SPACE, 0, "Space"},
    {SDLK_PERIOD, 0, "."},
    {SDLK_COMMA, 0, ","},
    {SDLK_RIGHT, 0, "Right"},
    {SDLK_LEFT, 0, "Left"},
    {SDLK_UP, 0, "Up"},
    {SDLK_DOWN, 0, "Down"},
    {SDLK_PAGEDOWN, 0, "Page Down"},
    {SDLK_PAGEUP, 0, "Page Up"},
    {SDLK_HOME, 0, "Home"},
    {SDLK_END, 0, "End"},
    {SDLK_RIGHTBRACKET, 0, "]"},
    {SDLK_LEFTBRACKET, 0, "["},
    {SDLK_BACKSPACE, 0, "Backspace"},
    {SDLK_TAB, 0, "Tab"},
    {SDLK_p, 0, "P"},
    {SDLK_h, 0, "H"},
    {SDLK_g, 0, "G"},
    {SDLK_l, KMOD_SHIFT, "Shift+L"},
    {SDLK_l, 0, "L"},
    {SDLK_F1, 0, "F1"},
    {SDLK_q, 0, "Q"},
    {SDLK_ESCAPE, 0, "Esc"},
    {SDLK_f, 0, "F"},
    {SDLK_F11, 0, "F11"},
    {SDLK_F12, KMOD_SHIFT, "Shift+F12"},
    {SDLK_F12, 0, "F12"},
    {SDLK_i, 0, "I"},
    {SDLK_s, 0, "S"},
    {SDLK_x, 0, "X"},
    {SDLK_t, 0, "T"},
    {SDLK_c, 0, "C"},
    {SDLK_EQUALS, 0, "="},
    {SDLK_PLUS, 0, "="},
    {SDLK_KP_PLUS, 0, "="},
    {SDLK_MINUS, 0, "-"},
    {SDLK_KP_MINUS, 0, "-"},
    {SDLK_RETURN, KMOD_ALT, "Alt+Enter"},
    {SDLK_KP_ENTER, KMOD_ALT, "Alt+Enter"},
    {SDLK_RETURN, 0, "Enter"},
    {SDLK_KP_ENTER, 0, "Enter"},
};

}  // namespace

// The span views a table with static storage, so it stays valid throughout the run. Names can
// repeat in it: SDLK_EQUALS, SDLK_PLUS and SDLK_KP_PLUS all give "=".
std::span<const SdlKey> SdlKeys() {
  return kSdlKeys;
}

std::optional<std::string_view> PlayerKey(const SDL_Keysym& sym) {
  for (const SdlKey& k : kSdlKeys) {
    // The first match wins. With Shift held, SDLK_l stops at the KMOD_SHIFT row and gives
    // "Shift+L"; without it, that row fails and the later one gives "L". KMOD_SHIFT and KMOD_ALT
    // hold the bits of both the left and right keys, so one bit in common is enough. A row with
    // held 0 ignores modifiers, so Ctrl+Q still gives "Q".
    if (k.code == sym.sym && (k.held == 0 || (sym.mod & k.held) != 0)) return k.key;
  }
  return std::nullopt;
}

}  // namespace host
