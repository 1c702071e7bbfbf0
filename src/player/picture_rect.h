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

}  // namespace player
