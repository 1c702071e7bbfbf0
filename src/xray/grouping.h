// The X-ray over time: within each chapter of a run, the frames' changes become lines a person
// would say ("1–120 and 128–253 turn opposite ways by 1, every 2 frames, turning 1460 times;
// they swap directions every 256 frames, 11 times", "entry 1 fades in from black to white over
// 64 frames, holds 50, then to black over 64 frames", "201–204 flash for one frame, 10 times").
// The lines are read from the tables and operations alone, never from the demo's code:
//   - the frames of a chapter are first read again with the chapter's common ranges where those
//     rebuild them with no more entries set, so that equal entries at a range's edge do not make
//     ranges the chapter never turns;
//   - sets that the next frame puts back, on entries no other operation of the two frames
//     covers, are a flash;
//   - steps are fades: the entries that move, from where, toward what (one colour, or a table
//     the chapter showed before), split where a fade turns round or pauses; fades that turn
//     round between two tables, and fades that come back at a period, are one line each;
//   - rotations and sets of (nearly) the same frames make one line with a cadence and a count.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "xray/analyser.h"
#include "xray/ops_list.h"

namespace xray {

enum class LineKind : std::uint8_t {
  kTurn,       // ranges that rotate (and sets that go with them)
  kSwap,       // two readings of the same ranges turning opposite ways in turn
  kFade,       // steps: one fade, or several one after the other
  kTurnRound,  // a fade that turns round between two tables
  kBurst,      // fades out and back that recur at a period
  kFlash,      // changes put back the next frame
  kSet,        // anything else
};

struct GroupedLine {
  std::string text;
  std::uint64_t first = 0, last = 0;  // the first and last frame it describes
  int times = 0;                      // frames that change as it says
  int cadence = 0;                    // frames between them, the most common gap (0: once)
  // The fields behind the text.
  LineKind kind = LineKind::kTurn;
  std::string entries{};  // "16–31", "1–106 and 201–204"
  std::string what{};     // the change without its counts: "1–120 turn down 1", "16–31 fade"
  int count = 0;          // what the text counts: turns, swaps, fades, turn-rounds, bursts, flashes
  int period = 0;         // frames between swaps, turn-rounds or bursts (0: none)
  std::string target{};   // a fade's target: "black", "white", "grey 32", "RGB 63 0 0", "the table
                          // of frame N", "new colours"; empty for other kinds
  std::vector<std::uint64_t> at{};  // the frames of a flash, or of a change that keeps no rhythm
};

// A frame's change read again with the chapter's common ranges (as exact as the frame's own).
struct Reread {
  std::uint64_t frame = 0;
  Ops ops;
};

struct ChapterLines {
  std::uint64_t first = 0, last = 0;  // the chapter's frames (the last that some change reached)
  std::vector<GroupedLine> lines;     // in the order they begin
  std::vector<Reread> reread{};       // the frames read again, in order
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

  // A frame of a chapter that changed the table, with the tables around it.
  struct Changed {
    std::uint64_t frame = 0;
    Ops ops;
    Table before{}, after{};
  };
  // A chapter's frames that changed the table: their operations, and the tables the chain of
  // them starts from (the first frame's, and any that the frame before does not leave), from
  // which each frame's tables are made again as the chapter is grouped.
  struct Open {
    std::uint64_t first = 0, last = 0;
    std::vector<std::uint64_t> frames;
    OpsList ops;
    std::vector<std::pair<std::size_t, Table>> starts;
  };

 private:
  void close();

  std::vector<std::uint64_t> firsts_;
  std::size_t chapter_ = 0;
  bool started_ = false;
  Open open_;
  Table now_{};  // the table after the open chapter's last change
  std::vector<ChapterLines> done_;
};

// The words for one operation's shape: "1–120 turn down 1", "11–255 step", "201–204 set".
std::string Words(const Op& op);
// Entries as words: "entry 7", "16–31", "1–106 and 201–204".
std::string EntryWords(const std::vector<bool>& entries);

}  // namespace xray
