// quentaribol-assets: writes the demo's twelve data files.
//   quentaribol-assets write DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "write") {
    std::filesystem::create_directories(argv[2]);
    for (const AssetFile& f : AssetFiles()) {
      const Bytes bytes = f.make();
      const std::string path = std::string(argv[2]) + "/" + f.name;
      std::FILE* out = std::fopen(path.c_str(), "wb");
      if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
          std::fclose(out) != 0) {
        std::fprintf(stderr, "quentaribol-assets: cannot write %s\n", path.c_str());
        return 1;
      }
    }
    return 0;
  }
  std::fputs("usage: quentaribol-assets write DIR\n", stderr);
  return 1;
}
