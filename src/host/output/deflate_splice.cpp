// Deflate splicing. A piece compressed on its own is one or more blocks; only a stream of one
// block has its final bit in a known place (the first bit), so a longer one is made again in
// halves. Where the block ends in its last byte is read from its end-of-block code, or, when that
// is ambiguous, settled by decoding with an empty stored block after it that takes it on to a byte
// boundary. Blocks are then shifted into the stream a word at a time.
#include "host/output/deflate_splice.h"

#include <libdeflate.h>

#include <array>
#include <bit>
#include <cstring>
#include <span>

namespace host {
namespace {

void append_to(std::vector<std::uint8_t>& bytes, const void* data, std::size_t size) {
  const auto* from = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), from, from + size);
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
void append_blocks(DeflateBits& out, const std::uint8_t* data, std::size_t size, int end_bits,
                   bool aligned) {
  if (aligned) {
    align(out.bytes, out.end_bits);
    out.aligned = true;
  }
  append_bits(out.bytes, out.end_bits, data, size, end_bits);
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

}  // namespace

DeflatePacker::DeflatePacker(int level)
    : compressor_(libdeflate_alloc_compressor(level)),
      decompressor_(libdeflate_alloc_decompressor()) {}

DeflatePacker::~DeflatePacker() {
  libdeflate_free_compressor(compressor_);
  libdeflate_free_decompressor(decompressor_);
}

bool DeflatePacker::Pack(const std::uint8_t* data, std::size_t size, DeflateBits& out) {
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
    return Pack(data, half, out) && Pack(data + half, size - half, out);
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

void AppendBlocks(std::vector<std::uint8_t>& stream, int& end_bits, const DeflateBits& blocks) {
  if (blocks.aligned) align(stream, end_bits);
  append_bits(stream, end_bits, blocks.bytes.data(), blocks.bytes.size(), blocks.end_bits);
}

void EndStream(std::vector<std::uint8_t>& stream, int& end_bits) {
  append_bits(stream, end_bits, kEmptyFinal, sizeof kEmptyFinal, 2);
}

std::uint32_t AdlerCombine(std::uint32_t first, std::uint32_t second, std::size_t second_length) {
  constexpr std::uint64_t kBase = 65521;
  const std::uint64_t rem = second_length % kBase;
  const std::uint64_t a = ((first & 0xFFFF) + (second & 0xFFFF) + kBase - 1) % kBase;
  const std::uint64_t b =
      (rem * (first & 0xFFFF) + (first >> 16) + (second >> 16) + kBase - rem) % kBase;
  return static_cast<std::uint32_t>(a | (b << 16));
}

}  // namespace host
