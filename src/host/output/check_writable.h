// A check, before any work, that an output file can be written.
#pragma once

#include <string>

namespace host {

// Throws HostError unless path names a file that can be created or written, so that an output
// written at the end fails before the run, and a recording before ffmpeg starts.
void CheckWritable(const std::string& path);

}  // namespace host
