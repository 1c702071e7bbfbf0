// Which reader a file gets: a GIF's signature picks giflib (ffmpeg's GIF decoder gives true
// colour, losing the tables); a folder or a pattern of numbered PNGs goes to ffmpeg's image2
// reader from its first number; anything else goes to ffmpeg.
#include "host/xray_tool/frame_source.h"

#include <cstring>
#include <fstream>

#include "host/error/host_error.h"
#include "host/xray_tool/ffmpeg_frames.h"
#include "host/xray_tool/gif_frames.h"
#include "host/xray_tool/png_sequence.h"

namespace host {

std::unique_ptr<FrameSource> OpenFrames(const std::string& path, const std::string& rate) {
  if (IsPngSequence(path)) {
    const PngSequence sequence = FindPngSequence(path);
    FfmpegInput input = FfmpegFile(sequence.pattern);
    input.name = path;
    input.options = {"-f",
                     "image2",
                     "-pattern_type",
                     "sequence",
                     "-start_number",
                     std::to_string(sequence.first),
                     "-framerate",
                     rate.empty() ? kSequenceRate : rate};
    input.frames = sequence.count;
    return std::make_unique<FfmpegFrames>(std::move(input));
  }
  if (!rate.empty()) {
    throw HostError{"--rate is for a sequence of PNGs: " + path + " holds its frames' times"};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw HostError{"cannot read " + path + ": " + std::strerror(errno)};
  char signature[6] = {};
  file.read(signature, sizeof signature);
  if (std::memcmp(signature, "GIF87a", 6) == 0 || std::memcmp(signature, "GIF89a", 6) == 0) {
    return std::make_unique<GifFrames>(path);
  }
  return std::make_unique<FfmpegFrames>(FfmpegFile(path));
}

}  // namespace host
