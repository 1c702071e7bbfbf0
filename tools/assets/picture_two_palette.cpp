// Picture two's palette: entry 0 black and one loop through entries 1..255, all of which turn.
// Four bands, each rising from a deep shade through its hue to a pale highlight and falling
// back, so the tunnel's spiral bands read as lit, glossy ribs. The darkest shade stays bright
// enough for the scroller's text, which takes entries 1..10 as they turn.
#include "assets.h"
#include "formats.h"
#include "pictures_math.h"

Bytes MakePictureTwoPalette() {
  Palette6 p{};
  pictures::EvenCyclicRamp(p, 1, 255,
                           {// electric blue
                            {8, 12, 34},
                            {8, 30, 56},
                            {42, 60, 63},
                            {14, 34, 56},
                            // violet
                            {20, 10, 38},
                            {40, 14, 58},
                            {62, 46, 63},
                            {38, 16, 52},
                            // magenta
                            {28, 6, 30},
                            {52, 10, 40},
                            {63, 44, 52},
                            {44, 14, 36},
                            // teal
                            {8, 18, 30},
                            {6, 40, 46},
                            {42, 63, 60},
                            {10, 36, 44}});
  return EncodePalette(p);
}
