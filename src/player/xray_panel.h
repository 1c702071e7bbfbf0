// The X-ray over the picture: the panel of the frame's change in words, the pixels whose index
// changed tinted over the picture, and in the palette view the turning ranges outlined with
// their direction and the stepping or set entries marked.
#pragma once

#include <string>
#include <vector>

#include "player/canvas.h"
#include "player/frame_xray.h"
#include "player/table_history.h"

namespace player {

// The panel's lines for the frame on screen, from what the host has: the gate's X-ray of it
// (may be null) and the run's history (may be null, or not yet described). Until the history is
// described, the table's change is the gate's reading of the two frames on screen, when it has one.
std::vector<std::string> XrayPanelText(std::uint64_t frame, const XrayFrame* pixels,
                                       const TableHistory* history);

void DrawXrayPanel(Canvas& canvas, int x, int y, const std::vector<std::string>& lines, int scale);
// The changed pixels of the picture drawn at rect, tinted.
void DrawChangedPixels(Canvas& canvas, Rect picture, const XrayFrame& xray);
// Over a 16 x 16 grid of cells at origin: each rotation's range outlined with an arrow of its
// direction, each step's entries dotted, each set's entries crossed.
void DrawPaletteOps(Canvas& canvas, Rect grid, int cell, const xray::Ops& ops, int scale);

}  // namespace player
