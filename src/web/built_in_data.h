// The twelve data files built into the page, written at start-up into a folder of the in-memory
// file system, where the run time opens them as it opens files on disk.
#pragma once

namespace web {

inline constexpr const char* kBuiltInDataDirectory = "/data";

// Writes the built-in files into kBuiltInDataDirectory.
void WriteBuiltInData();

}  // namespace web
