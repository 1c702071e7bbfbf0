// Which reader a file gets: a GIF's signature picks giflib (ffmpeg's GIF decoder gives true
// colour, losing the tables); anything else goes to ffmpeg.
#include "host/xray_tool/frame_source.h"

#include <cstring>
#include <fstream>

#include "host/error/host_error.h"
#include "host/xray_tool/ffmpeg_frames.h"
#include "host/xray_tool/gif_frames.h"

namespace host {

std::unique_ptr<FrameSource> OpenFrames(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw HostError{"cannot read " + path + ": " + std::strerror(errno)};
  char signature[6] = {};
  file.read(signature, sizeof signature);
  if (std::memcmp(signature, "GIF87a", 6) == 0 || std::memcmp(signature, "GIF89a", 6) == 0) {
    return std::make_unique<GifFrames>(path);
  }
  return std::make_unique<FfmpegFrames>(path);
}

}  // namespace host
