// Recording the run's tables, and reading the changes out of them.
#include "player/table_history.h"

#include <algorithm>
#include <cstring>

#include "driver/entry.h"
#include "driver/power_on.h"
#include "driver/run_once.h"
#include "player/chapters.h"

namespace player {
namespace {

class NoWait : public vga::Clock {
 public:
  void WaitFor(std::uint64_t) override {}
};

class Tables : public vga::Backend {
 public:
  explicit Tables(TableHistory& history) : history_(history) {}
  void Show(const vga::Frame& frame) override { history_.Add(frame.dac.data()); }
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override { history_.Add(frame.dac); }

 private:
  TableHistory& history_;
};

}  // namespace

TableHistory::TableHistory() {
  for (const Chapter& chapter : Chapters())
    firsts_.push_back(chapter.first);
}

TableHistory::~TableHistory() = default;

int TableHistory::Record() {
  NoWait clock;
  return Record(clock);
}

int TableHistory::Record(vga::Clock& clock) {
  Tables tables(*this);
  tables_.clear();
  ops_.clear();
  shape_.clear();
  chapters_.clear();
  grouper_.reset();
  analysed_.store(false, std::memory_order_release);
  tables_.reserve(kDemoFrames);
  const int status = RunDemoOnce(clock, tables).status;
  PowerOn();
  return status;
}

void TableHistory::Add(const std::uint8_t* dac) {
  tables_.emplace_back();
  std::memcpy(tables_.back().data(), dac, vga::kDacBytes);
}

bool TableHistory::Analyse(std::size_t count) {
  if (analysed()) return true;
  if (!grouper_) grouper_ = std::make_unique<xray::Grouper>(firsts_);
  static const xray::Table kBlack{};
  xray::FrameChange change;
  for (; count > 0 && ops_.size() < tables_.size(); --count) {
    const std::uint64_t frame = ops_.size() + 1;
    const xray::Table& before = frame > 1 ? table(frame - 1) : kBlack;
    change.frame = frame;
    change.ops = xray::DescribeChange(before, table(frame), frame > 1 ? shape_ : xray::Ops{});
    if (!change.ops.empty()) shape_ = change.ops;
    grouper_->Add(change, before);
    ops_.push_back(std::move(change.ops));
  }
  if (ops_.size() < tables_.size()) return false;
  chapters_ = grouper_->Finish();
  // The panel and the palette view say what the grouped lines say: a frame read again with its
  // chapter's common ranges shows those.
  for (xray::ChapterLines& chapter : chapters_) {
    for (xray::Reread& again : chapter.reread)
      ops_[static_cast<std::size_t>(again.frame - 1)] = std::move(again.ops);
    chapter.reread.clear();
  }
  grouper_.reset();
  analysed_.store(true, std::memory_order_release);
  return true;
}

std::vector<const xray::GroupedLine*> TableHistory::LinesAt(std::uint64_t frame) const {
  std::vector<const xray::GroupedLine*> lines;
  if (!analysed()) return lines;
  const std::uint64_t made_in = frame > 1 ? frame - 1 : frame;
  for (const xray::ChapterLines& chapter : chapters_) {
    if (made_in < chapter.first || made_in > chapter.last) continue;
    const xray::GroupedLine* before = nullptr;
    for (const xray::GroupedLine& line : chapter.lines) {
      // A line of a few frames (a flash, a change at no regular interval) is of those frames
      // and the one after each, not of the frames between them.
      const bool at = line.at.empty() ||
                      std::any_of(line.at.begin(), line.at.end(),
                                  [&](std::uint64_t f) { return frame == f || frame == f + 1; });
      if (line.first <= frame && frame <= line.last && at) lines.push_back(&line);
      if (line.first <= frame) before = &line;
    }
    if (lines.empty() && before != nullptr) lines.push_back(before);
  }
  return lines;
}

}  // namespace player
