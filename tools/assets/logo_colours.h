// Colour layout shared by the logo's sprite and its palette: the face takes the entries that the
// logo, line and diamond scenes turn, and the logo's shadow takes the one entry that stands still.
#pragma once

constexpr int kLogoRampFirst = 1, kLogoRampLast = 254;
constexpr int kLogoRampLength = kLogoRampLast - kLogoRampFirst + 1;
constexpr int kLogoShadow = 255;
