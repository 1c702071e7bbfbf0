// The analyser: a colour table's change and the pixels that changed, frame by frame.
#include "xray/analyser.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QB_BAND_DISPATCH 1
#endif

namespace xray {

// Both corners belong to the box. A box holding only (5, 5) that takes in (3, 9) becomes x 3 to 5
// and y 5 to 9.
void Box::Add(int x, int y) {
  // The first point replaces the corners outright, so that an empty box's own values never stretch
  // the result.
  if (empty()) {
    *this = {x, y, x, y};
    return;
  }
  x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
}

namespace {

// A pixel goes to one tally or the other, never both, so the two counts add up to all the changed
// pixels.
void count(PixelChange& change, int x, int y, bool in_strip) {
  if (in_strip) {
    ++change.strip_pixels;
    change.strip_box.Add(x, y);
  } else {
    ++change.pixels;
    change.box.Add(x, y);
  }
}

// The pixels of a row that differ: how many, and the first and last of them.
struct RowChange {
  int changed = 0, first = vga::kScreenWidth, last = -1;
};

#ifdef __SSE2__
// Sixteen pixels at a time: the equal ones counted in each byte lane (at most 20 a lane), the
// first and last changed one from a bit a pixel; where keep is given, the sixteen that differ
// copied into it.
RowChange row_change(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* keep) {
  static_assert(vga::kScreenWidth % 16 == 0 && vga::kScreenWidth / 16 < 256);
  RowChange row;
  __m128i equal = _mm_setzero_si128();
  for (int x = 0; x < vga::kScreenWidth; x += 16) {
    const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
    const __m128i same =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)), now);
    equal = _mm_sub_epi8(equal, same);
    const unsigned bits = ~static_cast<unsigned>(_mm_movemask_epi8(same)) & 0xFFFFu;
    if (bits == 0) continue;
    if (keep != nullptr) _mm_storeu_si128(reinterpret_cast<__m128i*>(keep + x), now);
    if (row.last < 0) row.first = x + std::countr_zero(bits);
    row.last = x + 31 - std::countl_zero(bits);
  }
  const __m128i sums = _mm_sad_epu8(equal, _mm_setzero_si128());
  row.changed = vga::kScreenWidth - _mm_cvtsi128_si32(sums) - _mm_extract_epi16(sums, 4);
  return row;
}
#else
constexpr std::uint64_t kOnes = 0x0101010101010101u;

// The top bit of each byte of a word that is not zero (pixel k of eight in byte k).
std::uint64_t changed_bytes(std::uint64_t x) {
  static_assert(std::endian::native == std::endian::little);
  constexpr std::uint64_t kLow = 0x7F * kOnes;
  return (((x & kLow) + kLow) | x) & ~kLow;
}

// Eight pixels to a word; where keep is given, a changed row copied into it.
RowChange row_change(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* keep) {
  static_assert(vga::kScreenWidth % 8 == 0);
  RowChange row;
  for (int x = 0; x < vga::kScreenWidth; x += 8) {
    std::uint64_t wa, wb;
    std::memcpy(&wa, a + x, 8);
    std::memcpy(&wb, b + x, 8);
    const std::uint64_t bytes = changed_bytes(wa ^ wb);
    if (bytes == 0) continue;
    row.changed += static_cast<int>(((bytes >> 7) * kOnes) >> 56);
    row.first = std::min(row.first, x + std::countr_zero(bytes) / 8);
    row.last = x + (63 - std::countl_zero(bytes)) / 8;
  }
  if (keep != nullptr && row.changed > 0) std::memcpy(keep, b, vga::kScreenWidth);
  return row;
}
#endif

#ifdef QB_BAND_DISPATCH
// Sixty-four pixels at a time, a bit a pixel, where the CPU has AVX-512's byte comparisons.
__attribute__((target("avx512f,avx512bw,popcnt"))) RowChange row_change_avx512(
    const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* keep) {
  static_assert(vga::kScreenWidth % 64 == 0);
  RowChange row;
  for (int x = 0; x < vga::kScreenWidth; x += 64) {
    const __m512i now = _mm512_loadu_si512(b + x);
    const std::uint64_t bits = _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(a + x), now);
    if (bits == 0) continue;
    if (keep != nullptr) _mm512_storeu_si512(keep + x, now);
    row.changed += std::popcount(bits);
    if (row.last < 0) row.first = x + std::countr_zero(bits);
    row.last = x + 63 - std::countl_zero(bits);
  }
  return row;
}

using ChangedRow = RowChange (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*);
ChangedRow pick_row_change() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt") ? row_change_avx512
                                                                                : row_change;
}
const ChangedRow changed_row = pick_row_change();
#else
constexpr auto changed_row = row_change;
#endif

constexpr int kBand = 8;  // rows compared at once first, as changes keep to a few places
constexpr std::size_t kBandBytes = kBand * vga::kScreenWidth;
static_assert(vga::kScreenHeight % kBand == 0);

bool same_band_memcmp(const std::uint8_t* a, const std::uint8_t* b) {
  return std::memcmp(a, b, kBandBytes) == 0;
}

#ifdef QB_BAND_DISPATCH
// Whether two bands are the same, 256 bytes a step without stopping early: nearly every band is,
// and the loads of both frames are what it costs.
__attribute__((target("avx512f"))) bool same_band_avx512(const std::uint8_t* a,
                                                         const std::uint8_t* b) {
  static_assert(kBandBytes % 256 == 0);
  __m512i differ = _mm512_setzero_si512();
  for (std::size_t i = 0; i < kBandBytes; i += 256) {
    for (std::size_t k = 0; k < 256; k += 64) {
      differ = _mm512_or_si512(
          differ, _mm512_xor_si512(_mm512_loadu_si512(a + i + k), _mm512_loadu_si512(b + i + k)));
    }
  }
  return _mm512_test_epi64_mask(differ, differ) == 0;
}

using SameBand = bool (*)(const std::uint8_t*, const std::uint8_t*);
SameBand pick_same_band() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") ? same_band_avx512 : same_band_memcmp;
}
const SameBand same_band = pick_same_band();
#else
constexpr auto same_band = same_band_memcmp;
#endif

// A row at a time: a row's changed pixels are counted and its box widened once, from its first
// and last changed pixel. Where keep is given (before itself, as the analyser keeps the frame
// before), the pixels that changed are copied into it, which leaves it as after.
void compare_graphics(const std::uint8_t* before, const std::uint8_t* after, PixelChange& out,
                      std::uint8_t* keep = nullptr) {
  for (int band = 0; band < vga::kScreenHeight; band += kBand) {
    const std::size_t at = static_cast<std::size_t>(band) * vga::kScreenWidth;
    if (same_band(before + at, after + at)) continue;
    for (int y = band; y < band + kBand; ++y) {
      const std::uint8_t* a = before + y * vga::kScreenWidth;
      const std::uint8_t* b = after + y * vga::kScreenWidth;
      const RowChange row = changed_row(a, b, keep ? keep + y * vga::kScreenWidth : nullptr);
      if (row.changed == 0) continue;
      const bool strip = y >= kStripFirstRow && y <= kStripLastRow;
      (strip ? out.strip_pixels : out.pixels) += static_cast<std::uint32_t>(row.changed);
      (strip ? out.strip_box : out.box).Add(row.first, y);
      (strip ? out.strip_box : out.box).Add(row.last, y);
    }
  }
}

bool same_cell(const vga::FrameView& a, const vga::FrameView& b, int row, int column) {
  // A cell takes two bytes, so row 1, column 0 starts at 2 * kTextColumns.
  const int at = 2 * (row * vga::kTextColumns + column);
  // The cursor is compared cell by cell: when it moves, both the cell it left and the cell it
  // entered differ, even with the same text.
  const bool cursor_a = a.cursor_on && a.cursor_row == row && a.cursor_column == column;
  const bool cursor_b = b.cursor_on && b.cursor_row == row && b.cursor_column == column;
  return std::memcmp(a.text + at, b.text + at, 2) == 0 && cursor_a == cursor_b;
}

// Only the cells whose character, attribute or cursor changed are drawn to be compared.
void compare_text(const vga::FrameView& before, const vga::FrameView& after, PixelChange& out) {
  for (int row = 0; row < vga::kTextRows; ++row) {
    for (int column = 0; column < vga::kTextColumns; ++column) {
      if (same_cell(before, after, row, column)) continue;
      const vga::TextCell a = vga::TextCellAt(before, row, column);
      const vga::TextCell b = vga::TextCellAt(after, row, column);
      for (int y = 0; y < vga::kCellHeight; ++y) {
        const std::uint8_t bits_a = a.Bits(y), bits_b = b.Bits(y);
        for (int x = 0; x < vga::kCellWidth; ++x) {
          // The leftmost pixel is the highest bit: bits of 0x80 light only x 0. A pixel past the
          // eighth has no bit in the byte, so NinthLit decides it.
          const bool lit_a = x < 8 ? (bits_a >> (7 - x)) & 1 : a.NinthLit(y);
          const bool lit_b = x < 8 ? (bits_b >> (7 - x)) & 1 : b.NinthLit(y);
          // The resulting colours are compared, not the bits. A blank cell whose foreground alone
          // changes therefore counts nothing.
          if ((lit_a ? a.fg : a.bg) != (lit_b ? b.fg : b.bg)) {
            count(out, column * vga::kCellWidth + x, row * vga::kCellHeight + y, false);
          }
        }
      }
    }
  }
}

}  // namespace

PixelChange ComparePixels(const vga::FrameView& before, const vga::FrameView& after) {
  PixelChange out;
  // Frames of different modes have no pixels to match up, so the whole of the new picture counts
  // as changed, with the strip's rows still kept apart in graphics. The two ends of each row are
  // enough to span the box.
  if (before.mode != after.mode) {
    const bool graphics = after.mode == vga::kModeGraphics;
    const int width = graphics ? vga::kScreenWidth : vga::kTextWidth;
    const int height = graphics ? vga::kScreenHeight : vga::kTextHeight;
    for (int y = 0; y < height; ++y) {
      const bool strip = graphics && y >= kStripFirstRow && y <= kStripLastRow;
      (strip ? out.strip_pixels : out.pixels) += static_cast<std::uint32_t>(width);
      (strip ? out.strip_box : out.box).Add(0, y);
      (strip ? out.strip_box : out.box).Add(width - 1, y);
    }
    return out;
  }
  if (after.mode == vga::kModeGraphics) {
    compare_graphics(before.pixels, after.pixels, out);
    return out;
  }
  compare_text(before, after, out);
  return out;
}

const FrameChange& Analyser::Next(const vga::FrameView& frame) {
  Table now;
  std::memcpy(now.data(), frame.dac, now.size());
  change_.frame = frame.number;
  change_.mode = frame.mode;
  if (!have_previous_) {
    // Against black, and a frame of another mode so that every pixel counts.
    vga::Frame black{};
    black.mode = frame.mode == vga::kModeGraphics ? vga::kModeText : vga::kModeGraphics;
    change_.ops = DescribeChange(black.dac, now);
    change_.pixels = ComparePixels(vga::ViewOf(black), frame);
  } else {
    memo_.Describe(previous_.dac, now, shape_, change_.ops);
  }
  if (!change_.ops.empty()) shape_ = change_.ops;
  if (have_previous_ && frame.mode == vga::kModeGraphics && previous_.mode == frame.mode) {
    // The comparison copies the rows that changed, which is what a copy of the frame would
    // leave.
    change_.pixels = {};
    compare_graphics(previous_.pixels.data(), frame.pixels, change_.pixels,
                     previous_.pixels.data());
    previous_.number = frame.number;
    std::memcpy(previous_.dac.data(), frame.dac, previous_.dac.size());
    return change_;
  }
  if (have_previous_) change_.pixels = ComparePixels(vga::ViewOf(previous_), frame);
  vga::CopyFrame(frame, previous_);
  have_previous_ = true;
  return change_;
}

}  // namespace xray
