// A pacer whose clock stands at 0 and that never waits: the player's tests drive it by hand.
#pragma once

#include <cstdint>

#include "player/player.h"

namespace qbtest {

class NoWait : public player::Pacer {
 public:
  std::int64_t NowNs() override { return 0; }
  void WaitUntil(std::int64_t) override {}
};

}  // namespace qbtest
