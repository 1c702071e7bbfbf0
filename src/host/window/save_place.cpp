// The save directory, and saved names as the screen shows them.
#include "host/window/save_place.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {
namespace {

namespace fs = std::filesystem;

// Chooses the directory that saves go into and turns the outcome of a save into a short line for
// the screen. SaveContextNow gathers from the process what the choice depends on, and
// SaveDirectory decides from that context. SaveFile runs the caller's writer, reports on standard
// error and passes the outcome to SaveNote, which shortens a saved path through ShownPath. The
// directory checks take an error_code, so a path that cannot be examined counts as a no instead of
// throwing.
bool exists_as_directory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path, as xdg-user-dir reads it (the file is
// shell syntax, but only these two forms are allowed in it); empty when it is not there.
fs::path pictures_from(const std::string& user_dirs, const fs::path& home) {
  std::istringstream lines(user_dirs);
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(lines, line);) {
    // The key must start the line, so a commented-out entry is passed over. The first match
    // decides, even if its value turns out unusable.
    if (line.rfind(key, 0) != 0) continue;
    const std::size_t end = line.find('"', key.size());
    if (end == std::string::npos) return {};
    const std::string value = line.substr(key.size(), end - key.size());
    // Dropping the six characters of "$HOME/" leaves a relative path; with its slash kept, the
    // right side would be absolute and replace home altogether.
    if (value.rfind("$HOME/", 0) == 0 && !home.empty()) return home / value.substr(6);
    if (!value.empty() && value[0] == '/') return value;
    return {};
  }
  return {};
}

}  // namespace

SaveContext SaveContextNow() {
  SaveContext context;
  context.terminal =
      ::isatty(STDIN_FILENO) == 1 || ::isatty(STDOUT_FILENO) == 1 || ::isatty(STDERR_FILENO) == 1;
  std::error_code error;
  context.cwd = fs::current_path(error);
  // Creating a file in a directory needs both write and search permission on it.
  context.cwd_writable = !context.cwd.empty() && ::access(".", W_OK | X_OK) == 0;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    context.home = home;
  }
  fs::path config;
  // A relative value counts as unset, and ~/.config is used instead.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    config = xdg;
  } else if (!context.home.empty()) {
    config = context.home / ".config";
  }
  if (!config.empty()) {
    std::ifstream in(config / "user-dirs.dirs");
    std::ostringstream text;
    // A file that could not be opened adds no characters, so user_dirs ends up empty.
    text << in.rdbuf();
    context.user_dirs = text.str();
  }
  context.is_directory = exists_as_directory;
  return context;
}

fs::path SaveDirectory(const SaveContext& context) {
  const auto is_directory =
      context.is_directory != nullptr ? context.is_directory : exists_as_directory;
  std::error_code error;
  // The same directory by name, or by a link to it.
  const bool in_home =
      !context.home.empty() && (context.cwd.lexically_normal() == context.home.lexically_normal() ||
                                fs::equivalent(context.cwd, context.home, error));
  if (context.cwd_writable && (context.terminal || !in_home)) return context.cwd;
  // With no home to fall back on, the current directory is the answer even when it is not
  // writable.
  if (context.home.empty()) return context.cwd;
  const fs::path pictures = pictures_from(context.user_dirs, context.home);
  if (!pictures.empty() && is_directory(pictures)) return pictures;
  if (is_directory(context.home / "Pictures")) return context.home / "Pictures";
  return context.home;
}

std::string ShownPath(const fs::path& path, const fs::path& home, std::size_t max_chars) {
  std::string text = path.string();
  const std::string h = home.string();
  // The added slash keeps a home of /home/me from matching /home/me2/a.png, while /home/me/a.png
  // becomes ~/a.png.
  if (!h.empty() && h != "/" && text.rfind(h + "/", 0) == 0)
    text = std::string("~").append(text, h.size());
  if (text.size() <= max_chars) return text;
  const std::string name = path.filename().string();
  // A long name is not cut: at a max_chars of 42, one of 38 characters or more is shown whole.
  // This also catches tiny limits, so the subtraction below cannot wrap.
  if (name.size() + 4 >= max_chars) return std::string(".../").append(name);
  // Keeps the last max_chars - 3 characters: at 42, a text of 60 loses its first 21.
  return std::string("...").append(text, text.size() - (max_chars - 3));
}

std::string SaveNote(const fs::path& path, const fs::path& home, const std::string& error) {
  constexpr std::size_t kChars = 48;
  // The 6 is the length of "saved ".
  if (error.empty()) return "saved " + ShownPath(path, home, kChars - 6);
  const std::string named = "cannot write " + path.string() + ": ";
  // The path is dropped from the message because it would use up the room the reason needs.
  std::string why = error.rfind(named, 0) == 0 ? error.substr(named.size()) : error;
  std::string note = "not saved: " + why;
  if (note.size() > kChars) note = note.substr(0, kChars - 3) + "...";
  return note;
}

std::string SaveFile(const fs::path& path, const fs::path& home, const SaveWriter& write) {
  std::string error;
  if (write(path.string(), error)) {
    std::fprintf(stderr, "quentaribol: wrote %s\n", path.c_str());
    // SaveNote takes any text in error for a failure, so whatever a successful writer left there
    // is cleared.
    error.clear();
  } else {
    std::fprintf(stderr, "quentaribol: %s\n", error.c_str());
    // An empty error would read as a success in SaveNote, so a silent failure gets words of its
    // own.
    if (error.empty()) error = "it could not be written";
  }
  return SaveNote(path, home, error);
}

}  // namespace host
