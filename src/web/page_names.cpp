// The page's names of keys and buttons.
#include "web/page_names.h"

#include <bit>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

#include "player/dispatch.h"
#include "player/player.h"
#include "player/prompt.h"

namespace web {
namespace {

using player::Action;

constexpr PageKey kPageKeys[] = {
    {" ", "Space"},
    {".", "."},
    {",", ","},
    {"ArrowRight", "Right"},
    {"ArrowLeft", "Left"},
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"PageDown", "Page Down"},
    {"PageUp", "Page Up"},
    {"Home", "Home"},
    {"End", "End"},
    {"]", "]"},
    {"[", "["},
    {"Backspace", "Backspace"},
    {"Tab", "Tab"},
    {"p", "P"},
    {"P", "P"},
    {"h", "H"},
    {"H", "H"},
    {"F1", "F1"},
    {"Escape", "Esc"},
    {"f", "F"},
    {"F", "F"},
    {"F11", "F11"},
    {"Alt+Enter", "Alt+Enter"},
    // Q quits the window; a page is closed as the browser closes it, so Q is left to the page.
    {"q", "Q"},
    {"Q", "Q"},
    {"F12", "F12"},
    {"l", "L"},
    {"L", "Shift+L"},
    {"g", "G"},
    {"G", "G"},
    {"Enter", "Enter"},
    {"x", "X"},
    {"X", "X"},
    {"t", "T"},
    {"T", "T"},
    {"c", "C"},
    {"C", "C"},
    {"=", "="},
    {"+", "="},
    {"-", "-"},
};

constexpr std::pair<std::string_view, Action> kButtonNames[] = {
    {"TogglePause", Action::TogglePause},
    {"StepForward", Action::StepForward},
    {"StepBack", Action::StepBack},
    {"NextChapter", Action::NextChapter},
    {"PreviousChapter", Action::PreviousChapter},
    {"TogglePalette", Action::TogglePalette},
    {"ToggleInfo", Action::ToggleInfo},
    {"ToggleHelp", Action::ToggleHelp},
};

// As page.js sends them.
constexpr std::pair<std::string_view, CommandKind> kCommandNames[] = {
    {"play", CommandKind::kPlay},         {"pause", CommandKind::kPause},
    {"key", CommandKind::kKey},           {"button", CommandKind::kButton},
    {"seek", CommandKind::kSeek},         {"speed", CommandKind::kSpeed},
    {"hidden", CommandKind::kHidden},     {"hashes", CommandKind::kHashes},
    {"loadData", CommandKind::kLoadData}, {"builtIn", CommandKind::kBuiltIn},
    {"pointer", CommandKind::kPointer},   {"click", CommandKind::kClick},
    {"square", CommandKind::kSquare},     {"clip", CommandKind::kClip},
    {"still", CommandKind::kStill},       {"look", CommandKind::kLook},
};

// The player's name of a page's name of a key.
std::optional<std::string_view> player_key(std::string_view name) {
  for (const PageKey& k : kPageKeys) {
    if (k.name == name) return k.key;
  }
  return std::nullopt;
}

bool taken(std::string_view key) {
  const std::optional<Action> action = player::ActionFor(key);
  return action && !PageLeavesOut().Has(*action);
}

// The duties the page does: full screen itself, within the key's event; the colour table as a
// download.
bool page_does(player::HostDuty duty) {
  return duty == player::HostDuty::None || duty == player::HostDuty::FullScreen ||
         duty == player::HostDuty::SavePaletteFile;
}

bool printable(std::string_view name) {
  return name.size() == 1 && name[0] >= ' ' && name[0] <= '~';
}

void add_line(std::string& lines, std::string_view name) {
  lines.append(name).append("\n");
}

}  // namespace

player::ActionSet PageLeavesOut() {
  static const player::ActionSet left_out = [] {
    player::ActionSet actions;
    for (const player::KeyBinding& binding : player::KeyBindings()) {
      if (!page_does(binding.duty) && binding.action != Action::Close) actions.Add(binding.action);
    }
    return actions;
  }();
  return left_out;
}

std::span<const PageKey> PageKeys() {
  return kPageKeys;
}

std::optional<std::string_view> KeyNamed(std::string_view name) {
  const std::optional<std::string_view> key = player_key(name);
  if (key && taken(*key)) return key;
  return std::nullopt;
}

bool PromptTakes(std::string_view name, player::Player& player, player::Overlay& overlay,
                 std::int64_t now_ns) {
  if (name.size() == 1) return player::PromptTakesChar(name[0], player, overlay, now_ns);
  if (const std::optional<std::string_view> key = player_key(name))
    return player::PromptTakesKey(*key, player, overlay, now_ns);
  return overlay.prompt().open();
}

bool PromptOnlyName(std::string_view name) {
  if (KeyNamed(name)) return false;
  if (printable(name)) return true;
  const std::optional<std::string_view> key = player_key(name);
  return key && player::Prompt::TakesKey(*key);
}

std::optional<player::Action> ButtonNamed(std::string_view name) {
  for (const auto& [button, action] : kButtonNames) {
    if (button == name) return action;
  }
  return std::nullopt;
}

std::string KeyNames() {
  std::string names;
  for (const PageKey& k : kPageKeys) {
    if (KeyNamed(k.name) || PromptOnlyName(k.name)) add_line(names, k.name);
  }
  for (char c = ' '; c <= '~'; ++c) {
    const std::string_view name(&c, 1);
    if (!player_key(name)) add_line(names, name);
  }
  return names;
}

std::string FullScreenKeyNames() {
  std::string names;
  for (const PageKey& k : kPageKeys) {
    if (player::ActionFor(k.key) == Action::FullScreen) add_line(names, k.name);
  }
  return names;
}

std::string RepeatingKeyNames() {
  std::string names;
  for (const PageKey& k : kPageKeys) {
    if (KeyNamed(k.name) && player::KeyRepeats(k.key)) add_line(names, k.name);
  }
  return names;
}

std::string SpeedList() {
  std::string list;
  for (const player::Speed speed : player::kSpeeds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g\n", static_cast<double>(speed.num) / speed.den);
    list += text;
  }
  return list;
}

std::string CommandNames() {
  std::string names;
  for (const auto& [name, kind] : kCommandNames)
    names.append(name).append(" ").append(std::to_string(static_cast<int>(kind))).append("\n");
  return names;
}

std::string LookChoices() {
  const std::span<const player::LookRow> looks = player::Looks();
  std::string choices;
  for (std::size_t set = 0; set < std::size_t{1} << looks.size(); ++set) {
    std::string names, shown;
    for (std::size_t i = 0; i < looks.size(); ++i) {
      if ((set >> i & 1) == 0) continue;
      names.append(names.empty() ? "" : " ").append(looks[i].name);
      shown.append(shown.empty() ? "" : " + ").append(looks[i].name);
    }
    if (names.empty()) {
      names = shown = player::kSharp;
    } else if (std::popcount(set) == 1) {
      shown = looks[static_cast<std::size_t>(std::countr_zero(set))].title;
    }
    shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    choices.append(names).append("\t").append(shown).append("\n");
  }
  return choices;
}

std::string ShadedRowsText(const player::Look& look, int source, int target) {
  std::string text;
  for (const player::ShadedRows& run : player::ShadedRuns(look, source, target)) {
    text.append(std::to_string(run.first)).append(" ").append(std::to_string(run.count));
    text.append(" ").append(std::to_string(run.level)).append("\n");
  }
  return text;
}

}  // namespace web
