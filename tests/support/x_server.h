// An X server for a test: Xvfb on a free display that it picks itself, and the commands that
// run against it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/process.h"

namespace qbtest {

class XServer {
 public:
  // A screen of w x h at 24 bits; extra arguments of Xvfb (-retro: the stippled root) after it.
  XServer(int w, int h, const std::vector<std::string>& extra = {});
  // Terminated when the object goes, unless killed before.
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N"; empty when the server did not start.
  const std::string& display() const { return display_; }
  // The server gone at once, as when it is killed or crashes.
  void Kill();

  // The command's environment on this display, with no other display or video driver and no
  // held frame; env adds to it.
  Command With(Command command, const std::vector<std::string>& env = {}) const;
  // Runs a tool (xdotool, import) against the server: true when it ends with status 0.
  bool Tool(std::vector<std::string> args) const;

 private:
  std::unique_ptr<Process> server_;
  std::string display_;
};

}  // namespace qbtest
