// Where quentaribol-xray's frames come from: a reader of one file, a frame at a time, so that
// memory stays flat in the length of the input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "xray/indexed_frame.h"

namespace host {

// What ends a read partway: the frames read stay good, and message says what went wrong
// (the decoder's own words where there are some).
struct ReadFailed {
  std::string message;
};

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // The next frame; false at the end. Throws ReadFailed when the file ends early or is damaged.
  virtual bool Next(xray::IndexedFrame& frame) = 0;
};

// The inputs the X-ray reads, for the lines that refuse the others.
inline constexpr const char* kReadableInputs =
    "the X-ray reads indexed animations: GIF, FLI/FLC, ZMBV AVI, IFF ILBM/ANIM, indexed PNG";

// A PNG sequence's frames a second where none is given: ffmpeg's, and most tools', for a
// sequence of pictures.
inline constexpr const char* kSequenceRate = "25";

// A reader for path: GIFs (by their signature) through giflib; a folder of numbered PNGs, or a
// pattern such as frames/frame-%06d.png, through ffmpeg at rate frames a second (a number or a
// fraction; empty: kSequenceRate); anything else through ffmpeg. Throws HostError, before any
// frame, for a file that can't be read, is not indexed, or when ffmpeg is missing, and for a rate
// given for anything but a sequence.
std::unique_ptr<FrameSource> OpenFrames(const std::string& path, const std::string& rate = {});

}  // namespace host
