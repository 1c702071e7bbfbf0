// The ILBM writer.
#include "host/xray_tool/ilbm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value >> 16), put16(out, value & 0xffff);
}

// A chunk's header; its size is filled in by end_chunk.
std::size_t chunk(std::vector<std::uint8_t>& out, const char* id) {
  out.insert(out.end(), id, id + 4);
  put32(out, 0);
  return out.size();
}
void end_chunk(std::vector<std::uint8_t>& out, std::size_t start) {
  const auto size = static_cast<std::uint32_t>(out.size() - start);
  for (int i = 0; i < 4; ++i)
    out[start - 4 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
  if (size % 2 == 1) out.push_back(0);
}

constexpr double kMostRate = 32767;  // a signed word

double crng_rate(const xray::Cycle& cycle) {
  return std::round(cycle.steps_per_second * 16384 / 60);
}

}  // namespace

bool CrngHolds(const xray::Cycle& cycle) {
  const double rate = crng_rate(cycle);
  return rate >= 0 && rate <= kMostRate;
}

std::string CrngLimitText() {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", std::floor(kMostRate * 60 / 16384 * 100) / 100);
  return text;
}

std::vector<std::uint8_t> EncodeIlbm(const xray::IndexedFrame& picture,
                                     const std::vector<xray::Cycle>& cycles) {
  std::vector<std::uint8_t> out;
  const std::size_t form = chunk(out, "FORM");
  out.insert(out.end(), {'I', 'L', 'B', 'M'});

  const std::size_t bmhd = chunk(out, "BMHD");
  put16(out, static_cast<unsigned>(picture.width));
  put16(out, static_cast<unsigned>(picture.height));
  put16(out, 0), put16(out, 0);        // x, y
  out.push_back(8);                    // planes
  out.push_back(0);                    // no mask
  out.push_back(0);                    // no compression
  out.push_back(0);                    // pad
  put16(out, 0);                       // transparent colour
  out.push_back(1), out.push_back(1);  // square pixels
  put16(out, static_cast<unsigned>(picture.width));
  put16(out, static_cast<unsigned>(picture.height));
  end_chunk(out, bmhd);

  const std::size_t cmap = chunk(out, "CMAP");
  out.insert(out.end(), picture.table.begin(), picture.table.end());
  end_chunk(out, cmap);

  for (const xray::Cycle& c : cycles) {
    const std::size_t crng = chunk(out, "CRNG");
    put16(out, 0);
    put16(out, static_cast<unsigned>(crng_rate(c)));
    put16(out, c.up ? 1 : 3);
    out.push_back(static_cast<std::uint8_t>(c.first));
    out.push_back(static_cast<std::uint8_t>(c.last));
    end_chunk(out, crng);
  }

  const std::size_t body = chunk(out, "BODY");
  const std::size_t row_bytes = 2 * ((static_cast<std::size_t>(picture.width) + 15) / 16);
  std::vector<std::uint8_t> plane(row_bytes);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.indices.data() + static_cast<std::size_t>(y) * picture.width;
    for (int p = 0; p < 8; ++p) {
      std::fill(plane.begin(), plane.end(), 0);
      for (int x = 0; x < picture.width; ++x) {
        std::uint8_t& bits = plane[static_cast<std::size_t>(x) / 8];
        if ((row[x] >> p) & 1) bits = static_cast<std::uint8_t>(bits | (0x80 >> (x % 8)));
      }
      out.insert(out.end(), plane.begin(), plane.end());
    }
  }
  end_chunk(out, body);
  end_chunk(out, form);
  return out;
}

}  // namespace host
