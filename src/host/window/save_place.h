// Where the window's saves go (F12, Shift+F12, C), and how a saved file's name reads on the
// screen. Started from a terminal, or in a directory of its own that it may write, the program
// saves in the current directory, as the tools of a terminal do; started from the desktop's menu
// (no terminal, and the current directory the home or one it may not write) it saves in the
// pictures directory that xdg-user-dir names, else ~/Pictures, else the home.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace host {

struct SaveContext {
  bool terminal = false;  // standard input, output or error is one
  std::filesystem::path cwd;
  bool cwd_writable = false;
  std::filesystem::path home;  // empty when unknown
  // The text of user-dirs.dirs (XDG_CONFIG_HOME, else ~/.config), empty when there is none.
  std::string user_dirs;
  // Whether a directory exists, as the context sees it.
  bool (*is_directory)(const std::filesystem::path&) = nullptr;
};

// The context of this process.
SaveContext SaveContextNow();

// The directory saves go to, and the home that shows as ~ in their names.
struct SavePlace {
  std::filesystem::path dir = ".";
  std::filesystem::path home;
};

std::filesystem::path SaveDirectory(const SaveContext& context);

// The path for a person: the home as ~, and a long one cut at the front to at most max_chars,
// after "...", so that the file's own name always shows.
std::string ShownPath(const std::filesystem::path& path, const std::filesystem::path& home,
                      std::size_t max_chars = 46);

// The information line's word on a save, at most 48 characters: "saved ~/quentaribol-frame-
// 012001.png", or "not saved: Permission denied" from a writer's "cannot write PATH: WHY".
std::string SaveNote(const std::filesystem::path& path, const std::filesystem::path& home,
                     const std::string& error);

// Writes path through write (true, or false with "cannot write PATH: WHY"), says on standard
// error what was written or why not, and returns the information line's word on it.
using SaveWriter = std::function<bool(const std::string& path, std::string& error)>;
std::string SaveFile(const std::filesystem::path& path, const std::filesystem::path& home,
                     const SaveWriter& write);

}  // namespace host
