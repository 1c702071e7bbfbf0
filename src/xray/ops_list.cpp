// Frames' operations with repeats held once.
#include "xray/ops_list.h"

namespace xray {

namespace {

// How many of the latest distinct changes a new one is compared with: enough for two ranges
// that take turns, or a turn every other frame between frames of no change.
constexpr std::size_t kRecent = 4;

}  // namespace

std::uint32_t OpsList::index_of(const Ops& ops) {
  const std::size_t from = distinct_.size() > kRecent ? distinct_.size() - kRecent : 0;
  for (std::size_t i = distinct_.size(); i-- > from;) {
    if (distinct_[i] == ops) return static_cast<std::uint32_t>(i);
  }
  distinct_.push_back(ops);
  return static_cast<std::uint32_t>(distinct_.size() - 1);
}

void OpsList::push_back(const Ops& ops) {
  which_.push_back(index_of(ops));
}

void OpsList::Set(std::size_t i, const Ops& ops) {
  which_[i] = index_of(ops);
}

void OpsList::clear() {
  which_.clear();
  distinct_.clear();
}

}  // namespace xray
