// A small run of tables for the X-ray's tests: entries 1 to 10 turn down one every other frame,
// each with a colour of its own; the rest stay black.
#pragma once

#include <cstdint>

#include "player/table_history.h"
#include "xray/change.h"

namespace qbtest {

inline void TurningEveryOtherFrame(player::TableHistory& history, int frames) {
  for (int f = 1; f <= frames; ++f) {
    xray::Table table{};
    for (int e = 1; e <= 10; ++e) {
      const int colour = (e - 1 + f / 2) % 10;
      table[3 * e] = static_cast<std::uint8_t>(6 * colour), table[3 * e + 1] = 1;
      table[3 * e + 2] = static_cast<std::uint8_t>(63 - colour);
    }
    history.Add(table.data());
  }
}

}  // namespace qbtest
