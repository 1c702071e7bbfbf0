// Indexed PNG files. A frame's rows, each after its filter byte, are cut into bands of 20 rows
// (the message strip's band ends with the strip); libdeflate compresses each band as a whole
// buffer, on its own, into deflate blocks, and the IDAT is the bands' bits one after the other,
// with no padding between them. Most frames repeat most bands of a frame shortly before (a picture
// holds still while its colours turn, the message strip stands while a picture moves), so the last
// few bands compressed at each place are kept and used again. The file is written as one through
// OutputFile, so no half-written file is ever left.
#include "host/output/png_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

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

// Deflate blocks, first bit first: the last byte holds end_bits of them (1 to 8), the rest of it
// zeros. Blocks that are aligned (a stored block among them) must begin on a byte of the stream.
struct Bits {
  std::vector<std::uint8_t> bytes;
  int end_bits = 8;
  bool aligned = false;
};

// A band's pixels (without filter bytes), its deflate blocks (none of them final), and the
// Adler-32 of the bytes it stands for.
struct Band {
  std::vector<std::uint8_t> pixels;
  Bits packed;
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

// Appends size bytes of blocks that end end_bits into the last of them after the bits of out,
// whose last byte holds out_end_bits of them, a word at a time.
void append_bits(std::vector<std::uint8_t>& out, int& out_end_bits, const std::uint8_t* data,
                 std::size_t size, int end_bits) {
  if (size == 0) return;
  const int shift = out_end_bits & 7;  // bits of out's last byte in use, where it has room
  if (shift == 0) {
    append_to(out, data, size);
    out_end_bits = end_bits;
    return;
  }
  const std::size_t at = out.size() - 1;  // the byte the new bits begin in
  out.resize(at + size + 1);
  std::uint8_t* to = out.data() + at;
  std::uint64_t carry = to[0];
  std::size_t i = 0;
  // Eight bytes at a time as a little-endian word, the first bit lowest.
  for (; std::endian::native == std::endian::little && i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, data + i, 8);
    const std::uint64_t put = (word << shift) | carry;
    std::memcpy(to + i, &put, 8);
    carry = word >> (64 - shift);
  }
  for (; i < size; ++i) {
    to[i] = static_cast<std::uint8_t>((data[i] << shift) | carry);
    carry = data[i] >> (8 - shift);
  }
  to[size] = static_cast<std::uint8_t>(carry);
  if (shift + end_bits <= 8) {
    out.pop_back();
    out_end_bits = shift + end_bits;
  } else {
    out_end_bits = shift + end_bits - 8;
  }
}

// After a stream's last block, which ends where its last byte's padding (zero bits) begins, an
// empty stored block goes on to the next byte boundary. Its three header bits fit in the padding
// when the block ends in the first five bits of the byte; otherwise they take the low bits of a
// byte of their own.
constexpr std::uint8_t kStoredInPadding[] = {0x00, 0x00, 0xFF, 0xFF};
constexpr std::uint8_t kStoredAfter[] = {0x00, 0x00, 0x00, 0xFF, 0xFF};
// A final fixed-Huffman block holding nothing: header bits 1, 01, then end-of-block (7 zeros).
constexpr std::uint8_t kEmptyFinal[] = {0x03, 0x00};

// Takes a stream that ends inside a byte on to the next byte boundary.
void align(std::vector<std::uint8_t>& out, int& end_bits) {
  if ((end_bits & 7) == 0) return;
  if (end_bits <= 5) {
    append_to(out, kStoredInPadding, sizeof kStoredInPadding);
  } else {
    append_to(out, kStoredAfter, sizeof kStoredAfter);
  }
  end_bits = 8;
}

// Appends blocks to out; aligned ones on a byte boundary of out, which must then begin on one of
// the stream.
void append_blocks(Bits& out, const std::uint8_t* data, std::size_t size, int end_bits,
                   bool aligned) {
  if (aligned) {
    align(out.bytes, out.end_bits);
    out.aligned = true;
  }
  append_bits(out.bytes, out.end_bits, data, size, end_bits);
}

// Adler-32 of two pieces one after the other, from theirs and the second one's length.
std::uint32_t adler_combine(std::uint32_t first, std::uint32_t second, std::size_t second_length) {
  constexpr std::uint64_t kBase = 65521;
  const std::uint64_t rem = second_length % kBase;
  const std::uint64_t a = ((first & 0xFFFF) + (second & 0xFFFF) + kBase - 1) % kBase;
  const std::uint64_t b =
      (rem * (first & 0xFFFF) + (first >> 16) + (second >> 16) + kBase - rem) % kBase;
  return static_cast<std::uint32_t>(a | (b << 16));
}

// Reads a deflate stream's bits, first bit first; false once past its end.
class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), bits_(8 * size) {}
  bool read(int count, unsigned& value) {
    if (at_ + count > bits_) return false;
    value = 0;
    for (int i = 0; i < count; ++i, ++at_)
      value |= ((data_[at_ >> 3] >> (at_ & 7)) & 1u) << i;
    return true;
  }
  std::size_t at() const { return at_; }

 private:
  const std::uint8_t* data_;
  std::size_t bits_;
  std::size_t at_ = 0;
};

// A canonical Huffman code from its lengths (0: the symbol is not used), decoded a bit at a time.
struct Huffman {
  std::array<int, 16> count{};
  std::vector<int> symbols;  // by length, then by value

  explicit Huffman(const std::vector<int>& lengths) {
    for (int length : lengths)
      ++count[length];
    count[0] = 0;
    std::array<int, 16> offset{};
    for (int l = 1; l < 15; ++l)
      offset[l + 1] = offset[l] + count[l];
    symbols.resize(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s)
      if (lengths[s] != 0) symbols[offset[lengths[s]]++] = static_cast<int>(s);
  }

  bool decode(BitReader& in, int& symbol) const {
    int code = 0, first = 0, index = 0;
    for (int l = 1; l < 16; ++l) {
      unsigned bit = 0;
      if (!in.read(1, bit)) return false;
      code |= static_cast<int>(bit);
      if (code - count[l] < first) {
        symbol = symbols[index + code - first];
        return true;
      }
      index += count[l];
      first = (first + count[l]) << 1;
      code <<= 1;
    }
    return false;
  }
};

// The code of the end-of-block symbol of a stream of one block, as its bits come in the stream,
// from the block's header: false for a block that is not compressed or can't be read.
bool end_of_block_code(const std::uint8_t* data, std::size_t size, unsigned& code, int& length) {
  BitReader in(data, size);
  unsigned final_bit = 0, type = 0;
  if (!in.read(1, final_bit) || !in.read(2, type)) return false;
  if (type == 1) {
    code = 0;  // fixed codes: 256 is the first of the seven-bit ones
    length = 7;
    return true;
  }
  if (type != 2) return false;
  unsigned literals = 0, distances = 0, lengths_count = 0;
  if (!in.read(5, literals) || !in.read(5, distances) || !in.read(4, lengths_count)) return false;
  literals += 257;
  distances += 1;
  static constexpr int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                     11, 4,  12, 3, 13, 2, 14, 1, 15};
  std::vector<int> code_lengths(19, 0);
  for (unsigned i = 0; i < lengths_count + 4; ++i) {
    unsigned v = 0;
    if (!in.read(3, v)) return false;
    code_lengths[kOrder[i]] = static_cast<int>(v);
  }
  const Huffman lengths_code(code_lengths);
  std::vector<int> lengths;
  lengths.reserve(literals + distances);
  while (lengths.size() < literals) {
    int symbol = 0;
    if (!lengths_code.decode(in, symbol)) return false;
    if (symbol < 16) {
      lengths.push_back(symbol);
      continue;
    }
    unsigned repeat = 0;
    int value = 0;
    if (symbol == 16) {
      if (lengths.empty() || !in.read(2, repeat)) return false;
      value = lengths.back();
      repeat += 3;
    } else if (symbol == 17) {
      if (!in.read(3, repeat)) return false;
      repeat += 3;
    } else {
      if (!in.read(7, repeat)) return false;
      repeat += 11;
    }
    lengths.insert(lengths.end(), repeat, value);
  }
  lengths.resize(literals);
  length = lengths[256];
  if (length == 0) return false;
  // Canonical codes: the first code of each length, then 256 after the shorter symbols of its
  // length.
  std::array<unsigned, 16> count{}, next{};
  for (int l : lengths)
    ++count[l];
  count[0] = 0;
  for (int l = 1; l < 16; ++l)
    next[l] = (next[l - 1] + count[l - 1]) << 1;
  code = next[length];
  for (int s = 0; s < 256; ++s)
    if (lengths[s] == length) ++code;
  return true;
}

// How many bits of its last byte a stream of one block takes, 1 to 8, or 0 when that can't be
// told from its end-of-block code alone: the bits after the block are zeros, and the code ends
// where they begin.
int bits_in_last_byte(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (((data[0] >> 1) & 3) == 0) return 8;  // a stored block ends on a byte boundary
  unsigned code = 0;
  int length = 0;
  if (!end_of_block_code(data, size, code, length)) return 0;
  const auto bit = [&](std::size_t at) { return (data[at >> 3] >> (at & 7)) & 1u; };
  int found = 0;
  for (int used = 1; used <= 8; ++used) {
    const std::size_t end = 8 * (size - 1) + static_cast<std::size_t>(used);
    if (end < static_cast<std::size_t>(length) + 3) continue;
    if ((data[size - 1] >> used) != 0) continue;
    unsigned value = 0;
    for (int i = 0; i < length; ++i)
      value =
          (value << 1) | bit(end - static_cast<std::size_t>(length) + static_cast<std::size_t>(i));
    if (value != code) continue;
    if (found != 0) return 0;  // two places fit: decoding tells
    found = used;
  }
  return found;
}

// One thread's encoder: libdeflate's compressor and decompressor, and the buffers of the last
// image.
class PngEncoder {
 public:
  PngEncoder()
      : compressor_(libdeflate_alloc_compressor(kLevel)),
        decompressor_(libdeflate_alloc_decompressor()) {}
  ~PngEncoder() {
    libdeflate_free_compressor(compressor_);
    libdeflate_free_decompressor(decompressor_);
  }
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // The whole file; false when libdeflate could not be set up or failed.
  bool encode(const IndexedImage& image);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  bool pack(const std::uint8_t* data, std::size_t size, Bits& out);
  void begin_chunk(const char* type);
  void end_chunk(std::size_t start);
  void put32(std::uint32_t v);

  libdeflate_compressor* compressor_;
  libdeflate_decompressor* decompressor_;
  std::vector<std::uint8_t> filtered_;  // one band's rows, each after its filter byte
  std::vector<std::uint8_t> packed_;    // libdeflate's output
  std::vector<std::uint8_t> check_;     // what the check decompresses
  std::vector<std::uint8_t> bytes_;
};

// Appends data compressed as deflate blocks that are not final.
bool PngEncoder::pack(const std::uint8_t* data, std::size_t size, Bits& out) {
  packed_.resize(libdeflate_deflate_compress_bound(compressor_, size) + sizeof kStoredAfter +
                 sizeof kEmptyFinal);
  const std::size_t made =
      libdeflate_deflate_compress(compressor_, data, size, packed_.data(), packed_.size());
  if (made == 0) return false;
  // Only a stream of one block has its final bit in a known place, the first bit. A longer one
  // is made again in halves, until each is one block.
  if ((packed_[0] & 1) == 0) {
    const std::size_t half = size / 2;
    if (half == 0) return false;
    return pack(data, half, out) && pack(data + half, size - half, out);
  }
  // Where in its last byte the block ends is read from its end-of-block code where that is
  // unambiguous (nearly always): the next block begins right after it. A stored block's bytes
  // begin on a byte of the stream.
  const bool stored_block = ((packed_[0] >> 1) & 3) == 0;
  const int used = bits_in_last_byte(packed_.data(), made);
  packed_[0] &= 0xFE;
  if (used != 0) {
    append_blocks(out, packed_.data(), made, used, stored_block);
    return true;
  }
  // Otherwise an empty stored block takes it on to a byte boundary, which it must then begin on,
  // found by decoding: with the stored block in the padding and an empty final block after it,
  // the whole decodes to data if and only if that block ended early enough in the byte.
  check_.resize(size);
  const std::span<const std::uint8_t> ways[] = {kStoredInPadding, kStoredAfter};
  for (const std::span<const std::uint8_t> stored : ways) {
    std::memcpy(packed_.data() + made, stored.data(), stored.size());
    std::memcpy(packed_.data() + made + stored.size(), kEmptyFinal, sizeof kEmptyFinal);
    const std::size_t whole = made + stored.size() + sizeof kEmptyFinal;
    std::size_t in_used = 0, out_made = 0;
    if (libdeflate_deflate_decompress_ex(decompressor_, packed_.data(), whole, check_.data(), size,
                                         &in_used, &out_made) == LIBDEFLATE_SUCCESS &&
        in_used == whole && out_made == size) {
      append_blocks(out, packed_.data(), made + stored.size(), 8, true);
      return true;
    }
  }
  return false;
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
      libdeflate_crc32(0, bytes_.data() + start + 4, bytes_.size() - start - 4)));
}

bool PngEncoder::encode(const IndexedImage& image) {
  if (compressor_ == nullptr || decompressor_ == nullptr) return false;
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
      if (!pack(filtered_.data(), filtered_.size(), made->packed)) return false;
      band = made;
      if (place < kMaxBands) band_cache().add(place, std::move(made));
    }
    if (band->packed.aligned) align(bytes_, end_bits);
    append_bits(bytes_, end_bits, band->packed.bytes.data(), band->packed.bytes.size(),
                band->packed.end_bits);
    adler = adler_combine(adler, band->adler, band->length);
  }
  // The stream ends with an empty final block, right after the last band's blocks.
  append_bits(bytes_, end_bits, kEmptyFinal, sizeof kEmptyFinal, 2);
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
