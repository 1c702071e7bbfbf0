// The host's one-line errors.
#include "host/error/host_error.h"

namespace host {

HostError NothingWritten(const std::string& path, std::uint64_t first) {
  return {
      "nothing was written to " + path + ": the run ended before frame " + std::to_string(first),
      true};
}

}  // namespace host
