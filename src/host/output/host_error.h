// What an output throws when it cannot do its work: one line for the user, and status 1.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct HostError {
  std::string message;
  bool nothing_written = false;  // an output no frame reached: no news after another failure
};

// The line of an output that no frame reached: "nothing was written to PATH: the run ended
// before frame FIRST".
inline HostError NothingWritten(const std::string& path, std::uint64_t first) {
  return {
      "nothing was written to " + path + ": the run ended before frame " + std::to_string(first),
      true};
}

}  // namespace host
