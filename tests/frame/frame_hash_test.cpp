// The frame hash against XXH3-64 of the frame's bytes end to end, as the hash lines define it:
// a graphics frame's pixels and colour table are hashed in place as one input.
#include <gtest/gtest.h>

#include <xxhash.h>

#include <algorithm>
#include <vector>

#include "host/frame/frame_hash.h"
#include "support/frames.h"

namespace {

std::uint64_t end_to_end(const vga::Frame& frame) {
  std::vector<std::uint8_t> bytes;
  if (frame.mode == vga::kModeGraphics) {
    bytes.assign(frame.pixels.begin(), frame.pixels.end());
  } else {
    bytes.assign(frame.text.begin(), frame.text.end());
    bytes.insert(bytes.end(), {frame.cursor_column, frame.cursor_row,
                               static_cast<std::uint8_t>(frame.cursor_on)});
  }
  bytes.insert(bytes.end(), frame.dac.begin(), frame.dac.end());
  return XXH3_64bits(bytes.data(), bytes.size());
}

TEST(FrameHash, IsXxh3OfTheFrameEndToEnd) {
  std::vector<vga::Frame> frames;
  for (std::uint32_t seed = 1; seed <= 4; ++seed)
    frames.push_back(qbtest::RandomGraphics(seed));
  // A change in the last pixel, in the first entry of the table (the block the two share) and in
  // the table's last byte (the last stripe) must each change the hash.
  vga::Frame edges = qbtest::RandomGraphics(5);
  frames.push_back(edges);
  edges.pixels.back() ^= 1;
  frames.push_back(edges);
  edges.dac.front() ^= 1;
  frames.push_back(edges);
  edges.dac.back() ^= 1;
  frames.push_back(edges);
  vga::Frame black;
  black.mode = vga::kModeGraphics;
  frames.push_back(black);
  vga::Frame text = qbtest::RandomGraphics(6);
  text.mode = vga::kModeText;
  std::copy_n(text.pixels.begin(), vga::kTextBytes, text.text.begin());
  text.cursor_column = 79, text.cursor_row = 24, text.cursor_on = true;
  frames.push_back(text);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(host::FrameHash(frames[i]), end_to_end(frames[i]));
  }
  EXPECT_NE(host::FrameHash(frames[4]), host::FrameHash(frames[5]));
  EXPECT_NE(host::FrameHash(frames[5]), host::FrameHash(frames[6]));
  EXPECT_NE(host::FrameHash(frames[6]), host::FrameHash(frames[7]));
}

}  // namespace
