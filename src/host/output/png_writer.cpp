// Indexed PNG files. A PNG is encoded into memory, chunk by chunk with zlib at level 1 and no row
// filters, and written as one file through OutputFile, so no half-written file is ever left.
#include "host/output/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "host/output/output_file.h"

namespace host {
namespace {

// Rows above the message strip. In about three frames of four they are those of the frame before
// (the picture holds still while its colours turn), so their compressed form is kept and used
// again; the strip and the rows below it are compressed on every frame.
constexpr int kStripTop = 180;
constexpr std::size_t kKeptTops = 4;

// The pixels of a 320 x 200 frame above the strip, their compressed form up to a full flush, and
// the Adler-32 of what deflate took (each row after its filter byte).
struct CompressedTop {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> packed;
  uLong adler = 0;
};

// The last few tops compressed, shared by every thread that writes PNGs.
class TopCache {
 public:
  std::shared_ptr<const CompressedTop> find(const std::uint8_t* pixels, std::size_t size) {
    std::array<std::shared_ptr<const CompressedTop>, kKeptTops> kept;
    {
      const std::lock_guard lock(mutex_);
      kept = kept_;
    }
    for (const auto& top : kept) {
      if (top && top->pixels.size() == size && std::memcmp(top->pixels.data(), pixels, size) == 0) {
        return top;
      }
    }
    return nullptr;
  }

  void add(std::shared_ptr<const CompressedTop> top) {
    const std::lock_guard lock(mutex_);
    kept_[next_] = std::move(top);
    next_ = (next_ + 1) % kKeptTops;
  }

 private:
  std::mutex mutex_;
  std::array<std::shared_ptr<const CompressedTop>, kKeptTops> kept_;
  std::size_t next_ = 0;
};

void append_to(std::vector<std::uint8_t>& bytes, const void* data, std::size_t size) {
  const std::size_t at = bytes.size();
  bytes.resize(at + size);
  if (size != 0) std::memcpy(bytes.data() + at, data, size);
}

TopCache& top_cache() {
  static TopCache cache;
  return cache;
}

// One thread's encoder: a deflate stream at level 1 that is reset, not rebuilt, for every part,
// and the buffers of the last image.
class PngEncoder {
 public:
  PngEncoder() { ready_ = deflateInit2(&z_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
  ~PngEncoder() {
    if (ready_) deflateEnd(&z_);
  }
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // The whole file; false when zlib fails.
  bool encode(const IndexedImage& image);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  bool compress(const IndexedImage& image, int first, int count, int flush,
                std::vector<std::uint8_t>& out, uLong& adler);
  bool feed(const Bytef* data, uInt size, int flush, std::vector<std::uint8_t>& out);
  void begin_chunk(const char* type);
  void end_chunk(std::size_t start);
  void put32(std::uint32_t v);

  z_stream z_{};
  bool ready_ = false;
  std::array<Bytef, 16384> out_{};  // deflate's output, before it is appended
  std::vector<std::uint8_t> bottom_;
  std::vector<std::uint8_t> bytes_;
};

// Raw deflate of rows first to first + count - 1, each after its filter byte, appended to out: a
// run of blocks that ends with a full flush (what follows refers to nothing before it) or with
// the final block. adler goes on over the same bytes.
bool PngEncoder::compress(const IndexedImage& image, int first, int count, int flush,
                          std::vector<std::uint8_t>& out, uLong& adler) {
  if (!ready_ || deflateReset(&z_) != Z_OK) return false;
  // Filter type 0 on every row: on colour indices a filter's differences mean nothing.
  static const Bytef kNoFilter = 0;
  const auto width = static_cast<uInt>(image.width);
  for (int y = first; y < first + count; ++y) {
    const Bytef* row = image.pixels.data() + static_cast<std::size_t>(y) * width;
    adler = adler32(adler32(adler, &kNoFilter, 1), row, width);
    if (!feed(&kNoFilter, 1, Z_NO_FLUSH, out) || !feed(row, width, Z_NO_FLUSH, out)) return false;
  }
  return feed(nullptr, 0, flush, out);
}

bool PngEncoder::feed(const Bytef* data, uInt size, int flush, std::vector<std::uint8_t>& out) {
  z_.next_in = const_cast<Bytef*>(data);
  z_.avail_in = size;
  for (;;) {
    z_.next_out = out_.data();
    z_.avail_out = static_cast<uInt>(out_.size());
    const int rc = deflate(&z_, flush);
    if (rc == Z_STREAM_ERROR) return false;
    const std::size_t made = out_.size() - z_.avail_out;
    append_to(out, out_.data(), made);
    if (flush == Z_FINISH) {
      if (rc == Z_STREAM_END) return true;
      if (made == 0) return false;
    } else if (z_.avail_in == 0 && z_.avail_out != 0) {
      return true;
    }
  }
}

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
      crc32(0, bytes_.data() + start + 4, static_cast<uInt>(bytes_.size() - start - 4))));
}

bool PngEncoder::encode(const IndexedImage& image) {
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
  bytes_.push_back(0x01);  // the fastest level, no dictionary
  uLong adler = adler32(0, nullptr, 0);
  if (image.width == vga::kScreenWidth && image.height == vga::kScreenHeight) {
    const std::size_t top_size = static_cast<std::size_t>(vga::kScreenWidth) * kStripTop;
    std::shared_ptr<const CompressedTop> top = top_cache().find(image.pixels.data(), top_size);
    if (!top) {
      auto made = std::make_shared<CompressedTop>();
      made->pixels.assign(image.pixels.begin(),
                          image.pixels.begin() + static_cast<std::ptrdiff_t>(top_size));
      made->adler = adler;
      if (!compress(image, 0, kStripTop, Z_FULL_FLUSH, made->packed, made->adler)) return false;
      top = made;
      top_cache().add(std::move(made));
    }
    append_to(bytes_, top->packed.data(), top->packed.size());
    bottom_.clear();
    const int bottom_rows = vga::kScreenHeight - kStripTop;
    uLong bottom_adler = adler32(0, nullptr, 0);
    if (!compress(image, kStripTop, bottom_rows, Z_FINISH, bottom_, bottom_adler)) return false;
    append_to(bytes_, bottom_.data(), bottom_.size());
    adler = adler32_combine(top->adler, bottom_adler,
                            static_cast<z_off_t>(bottom_rows) * (vga::kScreenWidth + 1));
  } else {
    if (!compress(image, 0, image.height, Z_FINISH, bytes_, adler)) return false;
  }
  put32(static_cast<std::uint32_t>(adler));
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
