// Xvfb beside a test.
#include "support/x_server.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

namespace qbtest {

using std::chrono::milliseconds;

// Runs Xvfb as a Process and learns its display number through a pipe whose write end the server
// inherits. The test closes its own copy of that end, so a server that dies early ends the wait at
// once, leaving display_ empty. With then points commands at the display, and Tool runs them.
XServer::XServer(int w, int h, const std::vector<std::string>& extra) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // -displayfd: the server picks a free display and writes its number to the pipe.
  Command command({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
                   std::to_string(w) + "x" + std::to_string(h) + "x24"});
  command.args.insert(command.args.end(), extra.begin(), extra.end());
  server_ = std::make_unique<Process>(command);
  ::close(fds[1]);
  pollfd ready{fds[0], POLLIN, 0};
  char text[16] = {};
  if (::poll(&ready, 1, 10000) == 1 && ::read(fds[0], text, sizeof text - 1) > 0) {
    display_ = ":" + std::string(text).substr(0, std::string(text).find('\n'));
  }
  ::close(fds[0]);
}

XServer::~XServer() {
  if (server_ != nullptr && server_->Running()) {
    // SIGTERM lets the server clean up; if it outlasts the wait, the destructor of Process kills
    // it.
    server_->Signal(SIGTERM);
    server_->WaitFor(milliseconds(5000));
  }
}

void XServer::Kill() {
  // Needs a server_, which is null when the pipe could not be made.
  server_->Signal(SIGKILL);
  server_->WaitFor(milliseconds(5000));
}

Command XServer::With(Command command, const std::vector<std::string>& env) const {
  // Replaces whatever env the command had, so extra entries must come through the parameter. The
  // bare names remove those variables.
  command.env = {"DISPLAY=" + display_, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                 "QUENTARIBOL_HOLD_FRAME"};
  command.env.insert(command.env.end(), env.begin(), env.end());
  return command;
}

bool XServer::Tool(std::vector<std::string> args) const {
  Process tool(With(Command(std::move(args))));
  // After a timeout WaitFor gives nullopt, which is not equal to 0, and the tool is killed as it
  // goes out of scope.
  return tool.started() && tool.WaitFor(kPatience) == 0;
}

}  // namespace qbtest
