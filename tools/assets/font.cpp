// The demo's font (placeholder: blank).
#include "assets.h"
#include "formats.h"

Bytes MakeFont() {
  return EncodeFont(std::vector<std::uint8_t>(13600, 0));
}
