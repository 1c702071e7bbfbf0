// What ffmpeg's log says, as quentaribol-xray runs it (-loglevel level+info, each line opening
// with its level in brackets): the input's video stream, as ffmpeg prints it before it decodes
// a frame, and the error that stopped it.
#pragma once

#include <cstdio>
#include <string>

namespace host {

struct LoggedStream {
  bool input = false;  // ffmpeg has said what input 0 holds
  bool found = false;  // a video stream of input 0 is in the log
  std::string codec;   // "zmbv", "h264"
  std::string format;  // the pixel format its decoder gives: "pal8", "yuv444p"
  int width = 0, height = 0;
};

// The first video stream of input 0 in the log so far, from its line
// "  Stream #0:0: Video: zmbv (ZMBV / 0x56424D5A), pal8, 320x200, 70.09 fps, ...".
LoggedStream InputVideoStream(std::FILE* log);
LoggedStream ParseVideoStreamLine(const std::string& line);

// The last error or fatal line, without its level: the decoder's message; empty without one.
std::string LastErrorLine(std::FILE* log);

}  // namespace host
