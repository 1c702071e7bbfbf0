// Where the picture goes in an output: one rule for the window and the web page, so that both
// letterbox it alike and the overlay lies where the picture is.
#pragma once

#include "player/canvas.h"

namespace player {

// The largest rectangle of the picture's shape in an output of out_w x out_h, centred. The shape
// is 4:3, as a monitor of the time showed both 320 x 200 and 720 x 400, or the picture's own
// (width x height) with square pixels. Empty when the output or the picture is.
// With whole multiples, each of the picture's rows is k screen rows tall, k the largest whole
// number that fits (with square pixels each column k columns wide too), black around it; an
// output smaller than the picture gets the largest rectangle, as without.
Rect PictureRect(int out_w, int out_h, int width, int height, bool square_pixels,
                 bool whole_multiples = false);

// What the player keeps room for around the picture: the palette timeline's band below it, the
// X-ray panel and the palette view beside it.
struct Panels {
  bool below = false, beside = false;
  bool operator==(const Panels&) const = default;
};

// The overlay's glyphs and lines are scale pixels a pixel in an output out_h rows tall.
int OverlayScale(int out_h);
// The band below the picture with the palette timeline, its marks and names, and the bar of the
// whole run; and the least width of the column beside it (more is taken where there is more).
int BandHeight(int out_h);
int ColumnWidth(int out_h);

// As above in what the panels leave: with a band, the picture moves up, the band below it; with a
// column, the picture moves left, taking the letterbox's room first and growing smaller only when
// that is not enough, and not at all when the window is too narrow for a column (the panels then
// lie over the picture).
Rect PictureRect(int out_w, int out_h, int width, int height, bool square_pixels,
                 bool whole_multiples, Panels panels);
// Whether a column beside a picture at rect fits in an output out_w wide.
bool ColumnFits(int out_w, int out_h, Rect picture);

}  // namespace player
