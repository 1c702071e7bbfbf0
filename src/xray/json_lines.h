// One frame's X-ray as a line of JSON, the data that every view of it reads:
//   {"frame": N, "mode": "13h", "ops": [{"op": "rotate", "first": 1, "last": 120, "by": -1},
//    {"op": "step", "first": 0, "last": 255, "values": [[r, g, b], ...]}], "pixels": 1234,
//    "strip_pixels": 320, "box": [x0, y0, x1, y1], "strip_box": null}
// 6-bit components; "ops" is empty for an unchanged table; a box is null when nothing changed.
#pragma once

#include <string>

#include "xray/analyser.h"

namespace xray {

// Appends the line, with its newline, to out.
void AppendJsonLine(const FrameChange& change, std::string& out);

}  // namespace xray
