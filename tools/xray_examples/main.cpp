// qb_xray_examples: writes the README's two example inputs for quentaribol-xray into a folder,
// showcase.flc and showcase.gif (320 x 200, 120 frames of 1/20 s): 16-47 turn up every frame,
// 64-95 fade toward orange one level a frame, entry 200 flashes white for one frame in 30.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "animation.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: qb_xray_examples DIR\n", stderr);
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  const examples::Animation a = examples::Make(examples::Change::kShowcase, 320, 200, 120, 5);
  for (const auto& [name, bytes] : {std::pair{"showcase.flc", examples::EncodeFlc(a)},
                                    std::pair{"showcase.gif", examples::EncodeGif(a)}}) {
    const std::filesystem::path path = std::filesystem::path(argv[1]) / name;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
      std::fprintf(stderr, "qb_xray_examples: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
