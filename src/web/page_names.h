// The names the page gives the player's keys, the actions of its buttons and the program's
// commands, and the lists the page learns from the program at start, so that it copies none of
// the player's tables. The keys are the browser's KeyboardEvent.key values ("ArrowRight", " ",
// "PageDown"; "Alt+Enter" for that chord); what each does is the player's own key table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "player/keys.h"
#include "player/look.h"
#include "player/overlay.h"
#include "player/player.h"
#include "web/page_bridge.h"

namespace web {

// What a page leaves to the browser, by the key table's duty column: the actions whose duty the
// page does not do. Quitting (the browser closes pages), the screenshots (F12 is the browser's
// developer tools) and the looks, which the page's own control sets; Esc stays, as it closes the
// help and the mark before it would quit. Their keys reach the page as nothing, and its help card
// leaves them out.
player::ActionSet PageLeavesOut();

// The browser's names of keys and the player's names of them ("ArrowRight" is "Right").
struct PageKey {
  std::string_view name;
  std::string_view key;
};
std::span<const PageKey> PageKeys();

// The player's name of a key of its table that the page takes.
std::optional<std::string_view> KeyNamed(std::string_view name);
// While the player's prompt is open it takes every key the page names (the characters it types,
// Backspace, Enter and Esc) before the key table: true when it did.
bool PromptTakes(std::string_view name, player::Player& player, player::Overlay& overlay,
                 std::int64_t now_ns);
// The names that only the prompt takes: Enter, and every printable character that names no key
// of the table the page takes (the digits, ':', and letters, so that the prompt refuses them).
bool PromptOnlyName(std::string_view name);
// The page's buttons: "TogglePause", "StepForward", "StepBack", "NextChapter",
// "PreviousChapter", "TogglePalette", "ToggleInfo", "ToggleHelp".
std::optional<player::Action> ButtonNamed(std::string_view name);

// The names of every key the player takes (the prompt's characters and Enter among them, which
// do nothing while it is closed), one a line, and of those that toggle full screen
// (which the page does itself, within the key's event, as browsers require).
std::string KeyNames();
std::string FullScreenKeyNames();
// The names of the keys that act again while held, as the key table's repeats column says.
std::string RepeatingKeyNames();

// The player's speeds, times normal ("0.25"), one a line in the list's order.
std::string SpeedList();
// The name the page queues each command by and its number ("seek 5"), one a line.
std::string CommandNames();
// The page's choices of looks, one a line: the looks named (player::LookNamed) and what the
// choice shows, a tab between ("scanlines\tScanlines"). Every set of looks, in the order of a
// count whose bits are the look table's rows: none ("sharp"), each alone under its title, and
// several as their names ("whole scanlines\tWhole + scanlines").
std::string LookChoices();
// The rows the look shades of a picture of `source` rows drawn `target` rows tall, as the page
// darkens them: a run of rows a line, its first row, how many and their brightness out of 256
// ("1 1 160": the second row at 5/8), the rule of player::ShadedRuns.
std::string ShadedRowsText(const player::Look& look, int source, int target);

}  // namespace web
