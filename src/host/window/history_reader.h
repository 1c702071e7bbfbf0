// The run's history read on a thread of its own: the window's present loop goes on drawing the
// picture (and the panel's first answer, from the two frames on screen) while every frame's
// change is described and the chapters grouped, half a second's work on one core.
#pragma once

#include <atomic>
#include <thread>

#include "player/table_history.h"

namespace host {

class HistoryReader {
 public:
  explicit HistoryReader(player::TableHistory& history) : history_(history) {}
  // Stops the reading at its next slice and waits for it.
  ~HistoryReader();
  HistoryReader(const HistoryReader&) = delete;
  HistoryReader& operator=(const HistoryReader&) = delete;

  // Starts the reading once, when there is a run to read and it is not read yet; the history is
  // not touched by anyone else until it says it is analysed.
  void Start();

 private:
  player::TableHistory& history_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace host
