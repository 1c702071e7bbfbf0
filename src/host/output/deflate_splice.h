// Deflate streams spliced from pieces compressed on their own. libdeflate compresses a whole
// buffer into blocks that end inside a byte; a piece is made into blocks that are not final and
// whose end is known to the bit, so that pieces compressed once can be joined, bit after bit,
// into any stream, which an empty final block then ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace host {

// Deflate blocks, first bit first: the last byte holds end_bits of them (1 to 8), the rest of it
// zeros. Blocks that are aligned (a stored block among them) must begin on a byte of the stream.
struct DeflateBits {
  std::vector<std::uint8_t> bytes;
  int end_bits = 8;
  bool aligned = false;
};

// Compresses pieces into blocks that are not final, at a libdeflate level. One a thread.
class DeflatePacker {
 public:
  explicit DeflatePacker(int level);
  ~DeflatePacker();
  DeflatePacker(const DeflatePacker&) = delete;
  DeflatePacker& operator=(const DeflatePacker&) = delete;

  // False when libdeflate could not be set up.
  bool ready() const { return compressor_ != nullptr && decompressor_ != nullptr; }
  // Appends data compressed as deflate blocks that are not final to out; false on failure.
  bool Pack(const std::uint8_t* data, std::size_t size, DeflateBits& out);

 private:
  libdeflate_compressor* compressor_;
  libdeflate_decompressor* decompressor_;
  std::vector<std::uint8_t> packed_;  // libdeflate's output
  std::vector<std::uint8_t> check_;   // what the check decompresses
};

// Appends blocks to a stream whose last byte holds end_bits of its bits, aligned ones after
// taking the stream on to a byte boundary.
void AppendBlocks(std::vector<std::uint8_t>& stream, int& end_bits, const DeflateBits& blocks);
// Ends the stream with an empty final block, right after its last blocks.
void EndStream(std::vector<std::uint8_t>& stream, int& end_bits);

// Adler-32 of two pieces one after the other, from theirs and the second one's length.
std::uint32_t AdlerCombine(std::uint32_t first, std::uint32_t second, std::size_t second_length);

}  // namespace host
