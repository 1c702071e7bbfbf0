// The page's names of keys and buttons.
#include "web/page_names.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "player/dispatch.h"
#include "player/player.h"

namespace web {
namespace {

using player::Action;
using player::Key;

constexpr std::array<std::pair<std::string_view, Key>, 39> kKeyNames{{
    {" ", Key::Space},
    {".", Key::Period},
    {",", Key::Comma},
    {"ArrowRight", Key::Right},
    {"ArrowLeft", Key::Left},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"PageDown", Key::PageDown},
    {"PageUp", Key::PageUp},
    {"Home", Key::Home},
    {"End", Key::End},
    {"]", Key::RightBracket},
    {"[", Key::LeftBracket},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"p", Key::P},
    {"P", Key::P},
    {"h", Key::H},
    {"H", Key::H},
    {"F1", Key::F1},
    {"Escape", Key::Escape},
    {"f", Key::F},
    {"F", Key::F},
    {"F11", Key::F11},
    {"Alt+Enter", Key::AltEnter},
    // Q quits the window; a page is closed as the browser closes it, so Q is left to the page.
    {"q", Key::Q},
    {"Q", Key::Q},
    {"F12", Key::F12},
    {"l", Key::L},
    {"L", Key::ShiftL},
    {"g", Key::G},
    {"G", Key::G},
    {"Enter", Key::Enter},
    {"x", Key::X},
    {"X", Key::X},
    {"t", Key::T},
    {"T", Key::T},
    {"c", Key::C},
    {"C", Key::C},
}};

// What only the prompt takes; it takes '.', Backspace and Esc too, which are the table's keys.
constexpr std::array<std::string_view, 12> kPromptOnlyNames{
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", "Enter"}};

constexpr std::array<std::pair<std::string_view, Action>, 8> kButtonNames{{
    {"TogglePause", Action::TogglePause},
    {"StepForward", Action::StepForward},
    {"StepBack", Action::StepBack},
    {"NextChapter", Action::NextChapter},
    {"PreviousChapter", Action::PreviousChapter},
    {"TogglePalette", Action::TogglePalette},
    {"ToggleInfo", Action::ToggleInfo},
    {"ToggleHelp", Action::ToggleHelp},
}};

// As page.js sends them.
constexpr std::array<std::pair<std::string_view, CommandKind>, 16> kCommandNames{{
    {"play", CommandKind::kPlay},
    {"pause", CommandKind::kPause},
    {"key", CommandKind::kKey},
    {"button", CommandKind::kButton},
    {"seek", CommandKind::kSeek},
    {"speed", CommandKind::kSpeed},
    {"hidden", CommandKind::kHidden},
    {"hashes", CommandKind::kHashes},
    {"loadData", CommandKind::kLoadData},
    {"builtIn", CommandKind::kBuiltIn},
    {"pointer", CommandKind::kPointer},
    {"click", CommandKind::kClick},
    {"square", CommandKind::kSquare},
    {"clip", CommandKind::kClip},
    {"still", CommandKind::kStill},
    {"look", CommandKind::kLook},
}};

bool taken(Key key) {
  const std::optional<Action> action = player::ActionFor(key);
  return action && !kPageLeavesOut.Has(*action);
}

}  // namespace

std::optional<player::Key> KeyNamed(std::string_view name) {
  for (const auto& [key_name, key] : kKeyNames) {
    if (key_name == name && taken(key)) return key;
  }
  return std::nullopt;
}

bool PromptTakes(std::string_view name, player::Player& player, player::Overlay& overlay,
                 std::int64_t now_ns) {
  if (name.size() == 1) return player::Prompt(name[0], player, overlay, now_ns);
  for (const auto& [key_name, key] : kKeyNames) {
    if (key_name == name) return player::Prompt(key, player, overlay, now_ns);
  }
  return overlay.prompt_open();
}

bool PromptOnlyName(std::string_view name) {
  for (const std::string_view prompt_name : kPromptOnlyNames) {
    if (prompt_name == name) return true;
  }
  return false;
}

std::optional<player::Action> ButtonNamed(std::string_view name) {
  for (const auto& [button, action] : kButtonNames) {
    if (button == name) return action;
  }
  return std::nullopt;
}

std::string KeyNames() {
  std::string names;
  for (const auto& [name, key] : kKeyNames) {
    if (taken(key)) names.append(name).append("\n");
  }
  for (const std::string_view name : kPromptOnlyNames)
    names.append(name).append("\n");
  return names;
}

std::string FullScreenKeyNames() {
  std::string names;
  for (const auto& [name, key] : kKeyNames) {
    if (player::ActionFor(key) == Action::FullScreen) names.append(name).append("\n");
  }
  return names;
}

std::string RepeatingKeyNames() {
  std::string names;
  for (const auto& [name, key] : kKeyNames) {
    if (taken(key) && player::KeyRepeats(key)) names.append(name).append("\n");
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

std::string ShadedRowsText(const player::Look& look, int source, int target) {
  std::string text;
  for (const player::ShadedRows& run : player::ShadedRuns(look, source, target)) {
    text.append(std::to_string(run.first)).append(" ").append(std::to_string(run.count));
    text.append(" ").append(std::to_string(run.level)).append("\n");
  }
  return text;
}

}  // namespace web
