#include "host/xray_tool/cut_short.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace host {

std::string CutShort(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[12] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return {};
  const std::uintmax_t size32 =
      header[0] | header[1] << 8 | header[2] << 16 | static_cast<std::uintmax_t>(header[3]) << 24;
  const unsigned magic = header[4] | header[5] << 8;
  std::uintmax_t declared = 0;
  if (magic == 0xAF11 || magic == 0xAF12) {
    declared = size32;
  } else if (std::memcmp(header, "RIFF", 4) == 0) {
    const std::uintmax_t chunk =
        header[4] | header[5] << 8 | header[6] << 16 | static_cast<std::uintmax_t>(header[7]) << 24;
    // A writer that never came back to the header leaves 0 or all ones there.
    if (chunk != 0 && chunk != 0xFFFFFFFF) declared = chunk + 8;
  }
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (declared == 0 || ec || size >= declared) return {};
  return "is cut short: its header says " + std::to_string(declared) + " bytes, it has " +
         std::to_string(size);
}

}  // namespace host
