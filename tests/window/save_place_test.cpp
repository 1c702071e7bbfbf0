// Where the window's saves go: the current directory from a terminal or a directory of the
// program's own; from the desktop's menu (no terminal, in the home or a directory it may not
// write) the pictures directory of user-dirs.dirs, else ~/Pictures, else the home. And the words
// the information line says about a save.
#include "host/window/save_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<fs::path> g_directories;
bool listed(const fs::path& path) {
  return g_directories.count(path) != 0;
}

TEST(SavePlace, TheCurrentDirectoryUnlessStartedFromTheMenu) {
  const std::string bilder =
      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const struct {
    const char* name;
    bool terminal;
    fs::path cwd;
    bool writable;
    std::string user_dirs;
    std::set<fs::path> directories;
    fs::path want;
  } cases[] = {
      {"a terminal in the home", true, "/home/u", true, "", {}, "/home/u"},
      {"a terminal anywhere", true, "/tmp/x", true, bilder, {"/home/u/Bilder"}, "/tmp/x"},
      {"no terminal, a directory of its own", false, "/tmp/x", true, "", {}, "/tmp/x"},
      {"the menu: the pictures directory named",
       false,
       "/home/u",
       true,
       bilder,
       {"/home/u/Bilder", "/home/u/Pictures"},
       "/home/u/Bilder"},
      {"the menu: an absolute pictures directory",
       false,
       "/home/u",
       true,
       "XDG_PICTURES_DIR=\"/srv/pics\"\n",
       {"/srv/pics"},
       "/srv/pics"},
      {"the menu: the named one missing, ~/Pictures",
       false,
       "/home/u",
       true,
       bilder,
       {"/home/u/Pictures"},
       "/home/u/Pictures"},
      {"the menu: no pictures directory, the home", false, "/home/u", true, "", {}, "/home/u"},
      {"a directory it may not write",
       false,
       "/",
       false,
       "",
       {"/home/u/Pictures"},
       "/home/u/Pictures"},
      {"a terminal in a directory it may not write", true, "/", false, "", {}, "/home/u"},
      {"a shell's word in the file is not read",
       false,
       "/home/u",
       true,
       "XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n",
       {"/home/u/Pictures"},
       "/home/u/Pictures"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_directories = c.directories;
    host::SaveContext context;
    context.terminal = c.terminal;
    context.cwd = c.cwd;
    context.cwd_writable = c.writable;
    context.home = "/home/u";
    context.user_dirs = c.user_dirs;
    context.is_directory = listed;
    EXPECT_EQ(host::SaveDirectory(context), c.want);
  }
}

TEST(SavePlace, TheInformationLineSaysWhereOrWhyNot) {
  const fs::path home = "/home/u";
  const struct {
    fs::path path;
    std::string error, want;
  } cases[] = {
      {"/home/u/quentaribol-frame-012001.png", "", "saved ~/quentaribol-frame-012001.png"},
      {"/tmp/quentaribol-frame-012001.png", "", "saved /tmp/quentaribol-frame-012001.png"},
      {"/home/user/quentaribol-frame-012001.png", "",
       "saved /home/user/quentaribol-frame-012001.png"},
      {"/a/very/long/directory/name/quentaribol-screen-012001.png", "",
       "saved ...tory/name/quentaribol-screen-012001.png"},
      {"/ro/quentaribol-frame-000001.png",
       "cannot write /ro/quentaribol-frame-000001.png: Permission denied",
       "not saved: Permission denied"},
      {"/ro/x.png", "cannot encode a 100000x2 picture as a PNG",
       "not saved: cannot encode a 100000x2 picture a..."},
  };
  for (const auto& c : cases) {
    const std::string note = host::SaveNote(c.path, home, c.error);
    EXPECT_EQ(note, c.want);
    EXPECT_LE(note.size(), 48u) << note;
  }
}

}  // namespace
