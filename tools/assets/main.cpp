// quentaribol-assets: writes the demo's twelve data files.
//   quentaribol-assets write DIR
//   quentaribol-assets preview FILE --png OUT.png [--palette PALETTE] [--zoom N]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets.h"
#include "preview.h"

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
  if (argc >= 5 && std::string(argv[1]) == "preview") {
    std::string png, palette;
    int zoom = 1;
    for (int i = 3; i + 1 < argc; i += 2) {
      const std::string opt = argv[i];
      if (opt == "--png")
        png = argv[i + 1];
      else if (opt == "--palette")
        palette = argv[i + 1];
      else if (opt == "--zoom")
        zoom = std::atoi(argv[i + 1]);
    }
    if (png.empty() || zoom < 1 || zoom > 16) {
      std::fputs("quentaribol-assets: preview needs --png OUT.png (and --zoom 1 to 16)\n", stderr);
      return 1;
    }
    const std::string error = PreviewFile(argv[2], palette, png, zoom);
    if (!error.empty()) {
      std::fprintf(stderr, "quentaribol-assets: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  std::fputs(
      "usage: quentaribol-assets write DIR\n"
      "       quentaribol-assets preview FILE --png OUT.png [--palette PAL] [--zoom N]\n",
      stderr);
  return 1;
}
