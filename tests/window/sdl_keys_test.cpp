// The window's keys by name: every key of the player's table has an SDL key, every SDL key is a
// key of the table or of the prompt, and the modifiers choose as the names say.
#include "host/window/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "player/keys.h"
#include "player/prompt.h"

namespace {

TEST(SdlKeys, EveryKeyOfTheTableHasOneAndEachIsThePlayers) {
  for (const player::KeyBinding& binding : player::KeyBindings()) {
    bool found = false;
    for (const host::SdlKey& k : host::SdlKeys())
      found = found || k.key == binding.key;
    EXPECT_TRUE(found) << "no SDL key for " << binding.key;
  }
  for (const host::SdlKey& k : host::SdlKeys()) {
    EXPECT_TRUE(player::BindingOf(k.key) != nullptr || player::Prompt::TakesKey(k.key)) << k.key;
  }
}

TEST(SdlKeys, ModifiersChooseTheKey) {
  const struct {
    SDL_Keycode code;
    Uint16 mod;
    const char* key;  // nullptr: none
  } cases[] = {
      {SDLK_l, KMOD_NONE, "L"},
      {SDLK_l, KMOD_LSHIFT, "Shift+L"},
      {SDLK_l, KMOD_RSHIFT | KMOD_CTRL, "Shift+L"},
      {SDLK_l, KMOD_LCTRL, "L"},
      {SDLK_F12, KMOD_NONE, "F12"},
      {SDLK_F12, KMOD_RSHIFT, "Shift+F12"},
      {SDLK_RETURN, KMOD_NONE, "Enter"},
      {SDLK_KP_ENTER, KMOD_NONE, "Enter"},
      {SDLK_RETURN, KMOD_LALT, "Alt+Enter"},
      {SDLK_KP_ENTER, KMOD_RALT | KMOD_SHIFT, "Alt+Enter"},
      {SDLK_RIGHT, KMOD_SHIFT, "Right"},  // a modifier no row asks for changes nothing
      {SDLK_ESCAPE, KMOD_NONE, "Esc"},
      {SDLK_PAGEDOWN, KMOD_NONE, "Page Down"},
      {SDLK_z, KMOD_NONE, nullptr},
      {SDLK_F4, KMOD_ALT, nullptr},
  };
  for (const auto& c : cases) {
    SDL_Keysym sym{};
    sym.sym = c.code;
    sym.mod = c.mod;
    const std::optional<std::string_view> key = host::PlayerKey(sym);
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.mod));
    if (c.key == nullptr) {
      EXPECT_FALSE(key.has_value()) << *key;
    } else {
      ASSERT_TRUE(key.has_value());
      EXPECT_EQ(*key, c.key);
    }
  }
}

}  // namespace
