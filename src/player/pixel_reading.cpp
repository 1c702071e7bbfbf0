// Reading an entry's motion from the operations of the frames up to the one on screen.
#include "player/pixel_reading.h"

#include <cstdio>
#include <cstdlib>

namespace player {
namespace {

// How far back a change still counts as now, and how far back its last time is looked for.
constexpr std::uint64_t kNowFrames = 16, kCadenceFrames = 128;

const xray::Op* holding(const xray::Ops& ops, int entry) {
  for (const xray::Op& op : ops) {
    if (op.first <= entry && entry <= op.last) return &op;
  }
  return nullptr;
}

// The frame before at whose change moved the entry as op does, or 0.
std::uint64_t time_before(const TableHistory& history, std::uint64_t at, const xray::Op& op,
                          int entry) {
  for (std::uint64_t f = at - 1; f >= 1 && at - f <= kCadenceFrames; --f) {
    const xray::Op* other = holding(history.ops(f), entry);
    if (other == nullptr) continue;
    return other->kind == op.kind && (op.kind != xray::OpKind::kRotate || other->SameShape(op)) ? f
                                                                                                : 0;
  }
  return 0;
}

}  // namespace

std::string EntryReading(int entry, const TableHistory* history, std::uint64_t frame) {
  char text[128];
  if (history == nullptr || !history->analysed() || frame < 1 || frame > history->frames()) {
    std::snprintf(text, sizeof text, "entry %d", entry);
    return text;
  }
  std::uint64_t at = frame;
  const xray::Op* op = nullptr;
  for (; at >= 1 && frame - at < kNowFrames; --at) {
    if ((op = holding(history->ops(at), entry)) != nullptr) break;
  }
  if (op == nullptr) {
    std::snprintf(text, sizeof text, "entry %d: still", entry);
    return text;
  }
  const std::uint64_t before = time_before(*history, at, *op, entry);
  char when[48];
  if (before == 0) {
    std::snprintf(when, sizeof when, "at frame %llu", static_cast<unsigned long long>(at));
  } else if (at - before == 1) {
    std::snprintf(when, sizeof when, "every frame");
  } else {
    std::snprintf(when, sizeof when, "every %llu frames",
                  static_cast<unsigned long long>(at - before));
  }
  const char* how = "set";
  char turning[32];
  if (op->kind == xray::OpKind::kRotate) {
    std::snprintf(turning, sizeof turning, "turning %s %d", op->by > 0 ? "up" : "down",
                  std::abs(op->by));
    how = turning;
  } else if (op->kind == xray::OpKind::kStep) {
    how = "stepping";
  }
  std::snprintf(text, sizeof text, "entry %d: in %d-%d, %s %s", entry, op->first, op->last, how,
                when);
  return text;
}

}  // namespace player
