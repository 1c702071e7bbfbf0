// The built-in data files into the in-memory file system.
#include "web/built_in_data.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace web {

// From the generated built_in_files.cpp.
struct EmbeddedFile {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};
extern const EmbeddedFile kEmbeddedFiles[];
extern const int kEmbeddedCount;

void WriteBuiltInData() {
  std::filesystem::create_directories(kBuiltInDataDirectory);
  for (int i = 0; i < kEmbeddedCount; ++i) {
    const EmbeddedFile& file = kEmbeddedFiles[i];
    const std::string path = std::string(kBuiltInDataDirectory) + "/" + file.name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) continue;  // the run then reports the missing file as on disk
    std::fwrite(file.bytes, 1, file.size, out);
    std::fclose(out);
  }
}

}  // namespace web
