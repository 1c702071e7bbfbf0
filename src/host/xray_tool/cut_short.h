// Files that ffmpeg reads to a cut without a word, where the header says how long the file is: a
// FLI/FLC (its size at bytes 0 to 3) and a RIFF file such as an AVI (its first chunk's size).
#pragma once

#include <string>

namespace host {

// "is cut short: its header says N bytes, it has M", or empty when the file is whole or its
// header says nothing of its size.
std::string CutShort(const std::string& path);

}  // namespace host
