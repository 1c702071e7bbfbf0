// Crafted data files, through the generator's own writers.
#include "support/crafted_files.h"

#include "formats.h"

namespace qbtest {

// Joins pieces of bytes and encodes a made-up picture for the loaders.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes SplitRunPicture() {
  std::vector<std::uint8_t> pixels(64000, 7);
  // Neighbours always differ, so none of these pixels can join a run; the last is a 1, which keeps
  // it apart from the 7s.
  for (int i = 0; i < 1023; ++i)
    pixels[i] = static_cast<std::uint8_t>(1 + i % 2);
  Palette6 palette{};
  for (int i = 0; i < 768; ++i)
    palette[i] = static_cast<std::uint8_t>(63 - i % 64);
  return EncodePicture(pixels, palette);
}

}  // namespace qbtest
