// One frame's X-ray as a line of JSON, the data that every view of it reads:
//   {"frame": N, "mode": "13h", "ops": [{"op": "rotate", "first": 1, "last": 120, "by": -1},
//    {"op": "step", "first": 0, "last": 255, "values": [[r, g, b], ...]}], "pixels": 1234,
//    "strip_pixels": 320, "box": [x0, y0, x1, y1], "strip_box": null}
// 6-bit components; "ops" is empty for an unchanged table; a box is null when nothing changed.
#pragma once

#include <string>
#include <string_view>

#include "xray/analyser.h"
#include "xray/found_chapters.h"
#include "xray/grouping.h"
#include "xray/indexed_analyser.h"

namespace xray {

// Appends the line, with its newline, to out.
void AppendJsonLine(const FrameChange& change, std::string& out);

// A grouped line as a line of JSON, with its newline:
//   {"chapter": "scene 8: crossfade", "first": 18769, "last": 20495, "text": "...",
//    "kind": "turn-round", "entries": "12–250", "what": "12–250 fade", "cadence": 64,
//    "count": 27, "period": 64, "target": "the table of frame 18831, the table of frame 18895",
//    "frames": 1727, "at": []}
// kind is one of turn, swap, fade, turn-round, burst, flash, set; count is what the text counts
// (turns, swaps, fades, turn-rounds, bursts, flashes); period is 0 where nothing recurs; target
// is "" but for fades; frames the frames that change as the line says; at a flash's frames.
// With times (an animation with its own clock), also "first_s", "last_s", "cadence_s" and
// "period_s", in seconds.
void AppendGroupedJsonLine(const GroupedLine& line, std::string_view chapter, std::string& out,
                           const LineTimes* times = nullptr);
const char* KindName(LineKind kind);

// An indexed animation's frame as a line of JSON, with its newline:
//   {"frame": N, "time": 0.25, "bits": 6, "ops": [...], "pixels": 1234, "box": [x0, y0, x1, y1]}
// frame from 1, time in seconds from 0, the ops as above with values in "bits" bits; and
// "step_levels": K where the frame's step moves a component by up to K levels (a fade of
// several levels a frame); "unlike_viewer": N where N pixels show in other colours than a
// viewer shows them.
void AppendIndexedJsonLine(const IndexedChange& change, std::string& out);

}  // namespace xray
