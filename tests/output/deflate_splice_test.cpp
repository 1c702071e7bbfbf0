// The deflate splicing against zlib, an independent decoder: pieces compressed on their own and
// joined in any order, at every bit offset the pieces before them leave, decode to the pieces one
// after the other, and their Adler-32s combine to that of the whole.
#include "host/output/deflate_splice.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Raw deflate as zlib reads it: false unless the stream is one whole stream, ending with its
// final block.
bool Inflate(const Bytes& stream, std::size_t expected, Bytes& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  out.assign(expected + 1, 0);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  out.resize(z.total_out);
  inflateEnd(&z);
  return whole;
}

// Pieces of the kinds a frame's bands are: noise (stored blocks), few indices at random, short
// patterns, one index all through, a single byte and none; of many sizes, so that their blocks
// end at every bit of a byte.
std::vector<Bytes> Pieces() {
  std::mt19937 random(7);
  std::vector<Bytes> pieces = {{}, {42}, Bytes(20 * 321, 9)};
  Bytes noise(6421);
  for (std::uint8_t& b : noise)
    b = static_cast<std::uint8_t>(random());
  pieces.push_back(noise);
  for (std::size_t size = 200; size <= 6420; size += 311) {
    Bytes few(size), pattern(size);
    for (std::size_t i = 0; i < size; ++i) {
      few[i] = static_cast<std::uint8_t>(random() % 4);
      pattern[i] = static_cast<std::uint8_t>(i % 17 + i / 400);
    }
    pieces.push_back(few);
    pieces.push_back(pattern);
  }
  return pieces;
}

TEST(DeflateSplice, PiecesJoinedInAnyOrderDecodeToTheWhole) {
  const std::vector<Bytes> pieces = Pieces();
  host::DeflatePacker packer(1);
  ASSERT_TRUE(packer.ready());
  std::vector<host::DeflateBits> packed(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i)
    ASSERT_TRUE(packer.Pack(pieces[i].data(), pieces[i].size(), packed[i])) << "piece " << i;
  std::set<int> ends;
  for (const host::DeflateBits& bits : packed)
    ends.insert(bits.end_bits);
  ASSERT_EQ(ends, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "the pieces must end at every bit";

  std::mt19937 random(11);
  for (int order = 0; order < 200; ++order) {
    std::vector<std::size_t> picks(1 + random() % 12);
    for (std::size_t& p : picks)
      p = random() % pieces.size();
    Bytes stream, whole;
    int end_bits = 8;
    std::uint32_t adler = 1;
    for (std::size_t p : picks) {
      host::AppendBlocks(stream, end_bits, packed[p]);
      whole.insert(whole.end(), pieces[p].begin(), pieces[p].end());
      adler = host::AdlerCombine(adler,
                                 static_cast<std::uint32_t>(adler32(
                                     1, pieces[p].data(), static_cast<uInt>(pieces[p].size()))),
                                 pieces[p].size());
    }
    host::EndStream(stream, end_bits);
    Bytes decoded;
    ASSERT_TRUE(Inflate(stream, whole.size(), decoded)) << "order " << order;
    ASSERT_EQ(decoded, whole) << "order " << order;
    ASSERT_EQ(adler, adler32(1, whole.data(), static_cast<uInt>(whole.size())))
        << "order " << order;
  }
}

}  // namespace
