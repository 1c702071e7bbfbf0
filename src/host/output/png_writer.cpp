// Indexed PNG files. A frame's rows, each after its filter byte, are cut into bands of 20 rows
// (the message strip's band ends with the strip); each band is compressed as a whole buffer, on
// its own, into deflate blocks, and the IDAT is the bands' bits one after the other, with no
// padding between them (host/output/deflate_splice.h). Most frames repeat most bands of a frame
// shortly before (a picture holds still while its colours turn, the message strip stands while a
// picture moves), so the last few bands compressed at each place are kept and used again. The file
// is written as one through OutputFile, so no half-written file is ever left.
#include "host/output/png_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "host/output/deflate_splice.h"
#include "host/output/output_file.h"

namespace host {
namespace {

constexpr int kBandRows = 20;
// The message strip's rows, 180 to 189, change in most frames while the rows below them stand:
// in a frame of 320 x 200 the band that holds the strip's last row ends with it, so that those
// below are not compressed again with it.
constexpr int kStripEnd = 190;
constexpr int kMaxBands = (vga::kTextHeight + kBandRows - 1) / kBandRows + 1;
constexpr std::size_t kKeptBands = 4;
// libdeflate's fastest level: on bands of these pictures the others save a few per cent of the
// bytes for a sixth more time.
constexpr int kLevel = 1;

// A band's pixels (without filter bytes), its deflate blocks (none of them final), and the
// Adler-32 of the bytes it stands for.
struct Band {
  std::vector<std::uint8_t> pixels;
  DeflateBits packed;
  std::uint32_t adler = 1;
  std::size_t length = 0;  // bytes it stands for: rows and filter bytes
};

// The last few bands compressed at each place, shared by every thread that writes PNGs. A band is
// found by its pixels, so one of a text frame never stands for one of a graphics frame.
class BandCache {
 public:
  std::shared_ptr<const Band> find(int place, const std::uint8_t* pixels, std::size_t size) {
    std::array<std::shared_ptr<const Band>, kKeptBands> kept;
    {
      const std::lock_guard lock(mutex_);
      kept = kept_[place];
    }
    for (const auto& band : kept) {
      if (band && band->pixels.size() == size &&
          std::memcmp(band->pixels.data(), pixels, size) == 0) {
        return band;
      }
    }
    return nullptr;
  }

  void add(int place, std::shared_ptr<const Band> band) {
    const std::lock_guard lock(mutex_);
    kept_[place][next_[place]] = std::move(band);
    next_[place] = (next_[place] + 1) % kKeptBands;
  }

 private:
  std::mutex mutex_;
  std::array<std::array<std::shared_ptr<const Band>, kKeptBands>, kMaxBands> kept_;
  std::array<std::size_t, kMaxBands> next_{};
};

BandCache& band_cache() {
  static BandCache cache;
  return cache;
}

void append_to(std::vector<std::uint8_t>& bytes, const void* data, std::size_t size) {
  const std::size_t at = bytes.size();
  bytes.resize(at + size);
  if (size != 0) std::memcpy(bytes.data() + at, data, size);
}

// One thread's encoder: its deflate packer and the buffers of the last image.
class PngEncoder {
 public:
  PngEncoder() : packer_(kLevel) {}

  // The whole file; false when libdeflate could not be set up or failed.
  bool encode(const IndexedImage& image);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void begin_chunk(const char* type);
  void end_chunk(std::size_t start);
  void put32(std::uint32_t v);

  DeflatePacker packer_;
  std::vector<std::uint8_t> filtered_;  // one band's rows, each after its filter byte
  std::vector<std::uint8_t> bytes_;
};

void PngEncoder::put32(std::uint32_t v) {
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                             static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  append_to(bytes_, b, 4);
}

void PngEncoder::begin_chunk(const char* type) {
  put32(0);  // the length, filled in by end_chunk
  append_to(bytes_, type, 4);
}

void PngEncoder::end_chunk(std::size_t start) {
  const auto length = static_cast<std::uint32_t>(bytes_.size() - start - 8);
  for (int i = 0; i < 4; ++i)
    bytes_[start + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  put32(static_cast<std::uint32_t>(
      libdeflate_crc32(0, bytes_.data() + start + 4, bytes_.size() - start - 4)));
}

bool PngEncoder::encode(const IndexedImage& image) {
  if (!packer_.ready()) return false;
  bytes_.clear();
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  append_to(bytes_, kSignature, sizeof kSignature);

  std::size_t start = bytes_.size();
  begin_chunk("IHDR");
  put32(static_cast<std::uint32_t>(image.width));
  put32(static_cast<std::uint32_t>(image.height));
  // 8 bits an index into the palette; deflate, filter method 0, no interlace.
  const std::uint8_t header[5] = {8, 3, 0, 0, 0};
  append_to(bytes_, header, sizeof header);
  end_chunk(start);

  start = bytes_.size();
  begin_chunk("PLTE");
  append_to(bytes_, image.rgb.data(), image.rgb.size());
  end_chunk(start);

  // 320 x 200 fills a 4:3 screen with pixels 5 wide to 6 high; 720 x 400, 20 wide to 27 high.
  std::uint32_t aspect_x = 0, aspect_y = 0;
  if (image.width == vga::kScreenWidth && image.height == vga::kScreenHeight) {
    aspect_x = 6;
    aspect_y = 5;
  } else if (image.width == vga::kTextWidth && image.height == vga::kTextHeight) {
    aspect_x = 27;
    aspect_y = 20;
  }
  if (aspect_x != 0) {
    start = bytes_.size();
    begin_chunk("pHYs");
    put32(aspect_x);
    put32(aspect_y);
    bytes_.push_back(0);  // unit unknown: an aspect ratio only
    end_chunk(start);
  }

  start = bytes_.size();
  begin_chunk("IDAT");
  bytes_.push_back(0x78);  // deflate, 32 KB window
  bytes_.push_back(0x01);  // a fast level, no dictionary
  const auto width = static_cast<std::size_t>(image.width);
  std::uint32_t adler = 1;
  int end_bits = 8;  // of the deflate stream's last byte
  for (int first = 0, place = 0, rows = 0; first < image.height; first += rows, ++place) {
    rows = std::min(kBandRows, image.height - first);
    if (image.height == vga::kScreenHeight && first < kStripEnd && first + rows > kStripEnd)
      rows = kStripEnd - first;
    const std::uint8_t* pixels = image.pixels.data() + first * width;
    const std::size_t size = rows * width;
    std::shared_ptr<const Band> band;
    if (place < kMaxBands) band = band_cache().find(place, pixels, size);
    if (!band) {
      // Filter type 0 on every row: on colour indices a filter's differences mean nothing.
      filtered_.resize(rows * (width + 1));
      for (int y = 0; y < rows; ++y) {
        filtered_[y * (width + 1)] = 0;
        std::memcpy(&filtered_[y * (width + 1) + 1], pixels + y * width, width);
      }
      auto made = std::make_shared<Band>();
      made->pixels.assign(pixels, pixels + size);
      made->length = filtered_.size();
      made->adler =
          static_cast<std::uint32_t>(libdeflate_adler32(1, filtered_.data(), filtered_.size()));
      if (!packer_.Pack(filtered_.data(), filtered_.size(), made->packed)) return false;
      band = made;
      if (place < kMaxBands) band_cache().add(place, std::move(made));
    }
    AppendBlocks(bytes_, end_bits, band->packed);
    adler = AdlerCombine(adler, band->adler, band->length);
  }
  // The stream ends with an empty final block, right after the last band's blocks.
  EndStream(bytes_, end_bits);
  put32(adler);
  end_chunk(start);

  start = bytes_.size();
  begin_chunk("IEND");
  end_chunk(start);
  return true;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const IndexedImage& image, std::string& error) {
  thread_local PngEncoder encoder;
  if (!encoder.encode(image)) {
    error = "cannot write " + path;
    return false;
  }
  const std::vector<std::uint8_t>& bytes = encoder.bytes();
  return WriteWholeFile(path, bytes.data(), bytes.size(), error);
}

}  // namespace host
