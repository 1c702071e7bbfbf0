// The colour table of every frame of a whole run, for the palette timeline and the X-ray panel.
// The demo's state is program-wide, so only the demo's side may record it: a run from power-on on
// a clock that never waits, its frames kept as tables only, before the player's own run begins.
// What each frame's change was, and the grouped lines of each chapter, are read from the tables
// afterwards (xray knows no demo), a slice at a time: the window on a thread of its own, the page
// (one thread) between presentations, so that the picture keeps its pacing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/vga.h"
#include "xray/change.h"
#include "xray/grouping.h"

namespace player {

// Frames described at a time, a few milliseconds' work: the page's between two presentations,
// the window's reader between two looks at whether it is to stop.
inline constexpr std::size_t kAnalyseSlice = 150;

class TableHistory {
 public:
  TableHistory();
  ~TableHistory();
  // The demo's side, between runs: plays the whole run from power-on with no outputs and keeps
  // its tables (in place of any recorded before); the adapter is left detached and the demo at
  // power-on. Returns the run-time error number of a run that failed (the tables up to there are
  // kept), else 0.
  int Record();
  // The same on the given clock, which is asked for every retrace and need never wait: the page's
  // hands the browser its turn now and then. What the clock throws passes through with the
  // adapter detached and the tables up to there kept, not analysed: a Record of its own makes
  // them whole again.
  int Record(vga::Clock& clock);
  // Adds tables by hand (tests).
  void Add(const std::uint8_t* dac);

  std::uint64_t frames() const { return tables_.size(); }
  // Frame n's table, n from 1 to frames().
  const xray::Table& table(std::uint64_t frame) const {
    return tables_[static_cast<std::size_t>(frame - 1)];
  }

  // Describes the next frames' changes, up to count of them; true once every frame is described
  // and the chapters grouped. Not to be called while Record runs.
  bool Analyse(std::size_t count);
  bool analysed() const { return analysed_.load(std::memory_order_acquire); }
  // Once analysed: frame n's operations against frame n - 1 (frame 1's against black), as
  // --explain gives them or, where the grouping read the frame again with its chapter's common
  // ranges, as it reads them; and the grouped lines of every chapter.
  const xray::Ops& ops(std::uint64_t frame) const {
    return ops_[static_cast<std::size_t>(frame - 1)];
  }
  const std::vector<xray::ChapterLines>& chapters() const { return chapters_; }
  // Once analysed: the grouped lines that describe a frame (those whose frames reach it), or,
  // when none does, the chapter's last line to begin before it.
  std::vector<const xray::GroupedLine*> LinesAt(std::uint64_t frame) const;

 private:
  std::vector<xray::Table> tables_;
  std::vector<xray::Ops> ops_;
  xray::Ops shape_;
  std::vector<xray::ChapterLines> chapters_;
  std::vector<std::uint64_t> firsts_;
  std::unique_ptr<xray::Grouper> grouper_;
  std::atomic<bool> analysed_{false};
};

}  // namespace player
