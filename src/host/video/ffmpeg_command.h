// What ffmpeg is asked to do: the format by the file's extension, the video's size, what goes
// down the pipe, and the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class VideoFormat { kMp4, kWebm, kMkv, kGif };

// The format named by a file's extension (.mp4, .webm, .mkv, .gif, in any case).
std::optional<VideoFormat> VideoFormatOf(const std::string& path);

// GIF delays are whole centiseconds and browsers stretch any delay under 2 to 10, so a GIF runs at
// 50 frames a second, resampled from the display's rate.
inline constexpr int kGifFramesPerSecond = 50;

// The sizes of a recording: the grid, a whole multiple of 320 x 200 that the nearest-neighbour
// step reaches, and the video's own size.
struct VideoLayout {
  int grid_w = 0, grid_h = 0;
  int out_w = 0, out_h = 0;
};

// Size N is N x 320 x 240 (4:3) or N x 320 x 200 (square pixels); scale 0 picks the format's
// default, 3 (960 x 720), or 2 (640 x 480) for a GIF. The grid is the smallest whole multiple of
// 320 x 200 at or above the video's size, so that the one smooth step only ever shrinks, by less
// than half.
VideoLayout LayoutFor(VideoFormat format, int scale, bool square_pixels);

// What goes down the pipe: planar YUV 4:2:0 (BT.601, limited range) for the lossy formats, RGB
// for the lossless one and for the GIF's palettes.
enum class PipeFormat { kYuv420, kRgb24 };
PipeFormat PipeFormatOf(VideoFormat format);

// ffmpeg's arguments, program name first: raw frames of the video's size on its standard input
// at exactly 125875/1796 frames a second, written to output, which ffmpeg reads as a URL (the
// recorder gives "file:" and an absolute path, so that a name is never an option or a protocol).
std::vector<std::string> FfmpegArguments(VideoFormat format, const VideoLayout& layout,
                                         const std::string& output);

}  // namespace host
