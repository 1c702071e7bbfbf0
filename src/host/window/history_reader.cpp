// Reading the run's history on a thread.
#include "host/window/history_reader.h"

namespace host {

HistoryReader::~HistoryReader() {
  stop_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

void HistoryReader::Start() {
  if (thread_.joinable() || history_.frames() == 0 || history_.analysed()) return;
  thread_ = std::thread([this] {
    while (!stop_.load(std::memory_order_relaxed) && !history_.Analyse(player::kAnalyseSlice)) {
    }
  });
}

}  // namespace host
