// What a part of the host throws when it cannot do its work (an output, the window, the
// recorder): one line for the user, and status 1. Every room of the host takes it from here.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct HostError {
  std::string message;
  bool nothing_written = false;  // an output no frame reached: no news after another failure
  // A stream whose reader stopped reading (a pipe into `head`): the output ends there, quietly, as
  // the usual tools do; it is no failure of the run.
  bool reader_gone = false;
};

// The line of an output that no frame reached: "nothing was written to PATH: the run ended
// before frame FIRST".
HostError NothingWritten(const std::string& path, std::uint64_t first);

}  // namespace host
