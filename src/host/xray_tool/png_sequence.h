// A sequence of numbered PNGs (frame-000129.png, frame-000130.png, ...), named by its folder or
// by a printf pattern (frames/frame-%06d.png), found by listing the folder: ffmpeg's image2
// reader looks for a first number from 0 to 4 only, so the first number is found here and given
// to it.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct PngSequence {
  std::string pattern;  // for ffmpeg's image2 reader: the folder and the name, '%' as "%%"
  std::uint64_t first = 0, count = 0;
};

// Whether path names a sequence: a folder, or a name with one %d (or %0Nd) whose file is not
// there.
bool IsPngSequence(const std::string& path);

// The sequence path names. Throws HostError for a folder with no numbered PNGs or with more than
// one sequence, or a sequence with a number missing (ffmpeg would stop there without a word).
PngSequence FindPngSequence(const std::string& path);

}  // namespace host
