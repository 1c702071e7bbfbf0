// What an output throws when it cannot do its work: one line for the user, and status 1.
#pragma once

#include <string>

namespace host {

struct HostError {
  std::string message;
};

}  // namespace host
