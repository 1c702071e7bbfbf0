// Cycles from the rotations of each frame.
#include "xray/cycles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

namespace xray {

namespace {

struct Turns {
  std::vector<std::uint64_t> frames;
  std::vector<int> shifts;
};

std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string out = text;
  while (out.back() == '0')
    out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

}  // namespace

Cycles FindCycles(const OpsList& ops, const FrameClock& clock) {
  std::map<std::tuple<int, int, bool>, Turns> turns;
  bool only = true;
  for (std::size_t i = 1; i < ops.size(); ++i) {
    for (const Op& op : ops[i]) {
      if (op.kind != OpKind::kRotate) {
        only = false;
        continue;
      }
      Turns& t = turns[{op.first, op.last, op.by > 0}];
      t.frames.push_back(i + 1);
      t.shifts.push_back(std::abs(op.by));
    }
  }
  Cycles out;
  std::map<std::pair<int, int>, int> ways;
  for (const auto& [key, t] : turns) {
    Cycle c;
    c.first = std::get<0>(key), c.last = std::get<1>(key), c.up = std::get<2>(key);
    c.from_frame = t.frames.front(), c.to_frame = t.frames.back();
    c.from_s = clock.At(c.from_frame), c.to_s = clock.At(c.to_frame);
    const std::size_t n = t.frames.size();
    c.constant = true;
    for (std::size_t k = 0; k < n; ++k) {
      if (t.shifts[k] != t.shifts[0]) c.constant = false;
      if (k > 1) {
        const double gap = clock.At(t.frames[k]) - clock.At(t.frames[k - 1]);
        const double first_gap = clock.At(t.frames[1]) - clock.At(t.frames[0]);
        if (std::abs(gap - first_gap) > 0.001) c.constant = false;
      }
    }
    // At its own pace: the middle shift over the middle time between steps, so that a range
    // that rests or turns the other way between its steps is not read slower.
    std::vector<double> gaps;
    for (std::size_t k = 1; k < n; ++k)
      gaps.push_back(clock.At(t.frames[k]) - clock.At(t.frames[k - 1]));
    std::vector<int> shifts = t.shifts;
    std::nth_element(shifts.begin(), shifts.begin() + n / 2, shifts.end());
    const double own = clock.At(c.from_frame + 1) - c.from_s;
    double gap = own;
    if (!gaps.empty()) {
      std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
      gap = gaps[gaps.size() / 2];
    }
    c.steps_per_second = gap > 0 ? shifts[n / 2] / gap : 0;
    only = only && c.constant;
    ++ways[{c.first, c.last}];
    out.cycles.push_back(c);
  }
  for (const auto& [range, n] : ways)
    only = only && n == 1;
  out.rotations_only = only && !out.cycles.empty();
  return out;
}

std::string CyclesJson(const Cycles& cycles) {
  std::string out = "{\"cycles\": [";
  for (std::size_t i = 0; i < cycles.cycles.size(); ++i) {
    const Cycle& c = cycles.cycles[i];
    if (i > 0) out += ", ";
    out += "{\"first\": " + std::to_string(c.first) + ", \"last\": " + std::to_string(c.last) +
           ", \"direction\": \"" + (c.up ? "up" : "down") +
           "\", \"steps_per_second\": " + number(c.steps_per_second) +
           ", \"from_frame\": " + std::to_string(c.from_frame) +
           ", \"to_frame\": " + std::to_string(c.to_frame) + ", \"from_s\": " + number(c.from_s) +
           ", \"to_s\": " + number(c.to_s) + ", \"constant\": " + (c.constant ? "true" : "false") +
           "}";
  }
  out +=
      std::string("], \"rotations_only\": ") + (cycles.rotations_only ? "true" : "false") + "}\n";
  return out;
}

}  // namespace xray
