// The X-ray over time: within each chapter of a run, the frames that repeat the same operations
// become one line with a cadence and a length ("1–120 turn down 1 and 128–253 turn up 1, every
// 2 frames; they swap every 256 frames", "entries 201–204 flash for one frame, 10 times").
// The lines are read from the operations alone (ranges, kinds and shifts), never from the
// demo's code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "xray/analyser.h"

namespace xray {

struct GroupedLine {
  std::string text;
  std::uint64_t first = 0, last = 0;  // the first and last frame it describes
  int times = 0;                      // frames that change as it says
  int cadence = 0;                    // frames between them, the most common gap (0: once)
};

struct ChapterLines {
  std::uint64_t first = 0, last = 0;  // the chapter's frames (the last that some change reached)
  std::vector<GroupedLine> lines;     // in the order they begin
};

class Grouper {
 public:
  // The first frame of each chapter, in order; the first chapter holds every frame before the
  // second's first.
  explicit Grouper(std::span<const std::uint64_t> chapter_firsts);
  // Each frame's change in order, with the table of the frame before it. The change that frame
  // N shows belongs to the chapter of frame N - 1: the code that made it ran while that frame
  // was shown, and the chapter's first frame shows the last change of the one before.
  void Add(const FrameChange& change, const Table& before);
  // The chapters that some frame reached, their lines grouped.
  std::vector<ChapterLines> Finish();

  // What Add gathers of a chapter: each shape of operation and the frames it came in.
  struct Occurrence {
    std::uint64_t frame;
    std::vector<std::uint8_t> values, before;  // a set's values, and what its range held
  };
  struct Key {
    Op shape;  // values aside
    std::vector<Occurrence> seen;
  };

 private:
  struct Open {
    std::uint64_t first = 0, last = 0;
    std::vector<Key> keys;
  };
  void close();

  std::vector<std::uint64_t> firsts_;
  std::size_t chapter_ = 0;
  bool started_ = false;
  Open open_;
  std::vector<ChapterLines> done_;
};

// The words for one operation's shape: "1–120 turn down 1", "11–255 step", "201–204 set".
std::string Words(const Op& op);

}  // namespace xray
