// Clearing the black around the picture as it is needed.
#include "player/black_margins.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace player {
namespace {

// n pixels of one word from p; streamed where the machine can and asked to.
void fill_words(std::uint8_t* p, int n, std::uint32_t word, bool stream) {
  int x = 0;
#ifdef __SSE2__
  if (stream) {
    for (; x < n && (reinterpret_cast<std::uintptr_t>(p + 4 * x) & 15) != 0; ++x)
      std::memcpy(p + 4 * x, &word, 4);
    const __m128i words = _mm_set1_epi32(static_cast<int>(word));
    for (; x + 4 <= n; x += 4)
      _mm_stream_si128(reinterpret_cast<__m128i*>(p + 4 * x), words);
  }
#else
  (void)stream;
#endif
  using Words4 = std::uint32_t __attribute__((vector_size(16)));
  const Words4 four{word, word, word, word};
  for (; x + 4 <= n; x += 4)
    std::memcpy(p + 4 * x, &four, sizeof four);
  for (; x < n; ++x)
    std::memcpy(p + 4 * x, &word, 4);
}

}  // namespace

void BlackMargins::Reset(const Canvas& canvas, Rect picture) {
  pixels_ = canvas.pixels;
  stride_ = canvas.stride;
  width_ = std::max(canvas.width, 0);
  height_ = std::max(canvas.height, 0);
  columns_ = (width_ + kTile - 1) / kTile;
  rows_ = (height_ + kTile - 1) / kTile;
  std::uint8_t bytes[4] = {};
  bytes[canvas.a] = 0xFF;
  std::memcpy(&black_, bytes, 4);
  picture_ = picture;
  const std::size_t tiles = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  cleared_.assign(tiles, 0);
  drawn_.assign(tiles, 0);
  // The picture's tiles are not black.
  const int x0 = std::max(picture.x, 0), x1 = std::min(picture.x + picture.w, width_);
  const int y0 = std::max(picture.y, 0), y1 = std::min(picture.y + picture.h, height_);
  for (int r = y0 / kTile; x1 > x0 && r <= (y1 - 1) / kTile; ++r)
    std::memset(drawn_.data() + static_cast<std::size_t>(r) * columns_ + x0 / kTile, 1,
                static_cast<std::size_t>((x1 - 1) / kTile - x0 / kTile + 1));
}

void BlackMargins::clear(int c0, int c1, int r, bool stream) {
  const int tx0 = c0 * kTile, tx1 = std::min(c1 * kTile, width_);
  const int ty0 = r * kTile, ty1 = std::min(ty0 + kTile, height_);
  const int px0 = picture_.x, px1 = picture_.x + picture_.w;
  for (int y = ty0; y < ty1; ++y) {
    std::uint8_t* row = pixels_ + y * stride_;
    if (y < picture_.y || y >= picture_.y + picture_.h || picture_.w <= 0) {
      fill_words(row + 4 * tx0, tx1 - tx0, black_, stream);
      continue;
    }
    // Either side of the picture.
    const int left_end = std::min(tx1, px0), right_start = std::max(tx0, px1);
    if (left_end > tx0) fill_words(row + 4 * tx0, left_end - tx0, black_, stream);
    if (tx1 > right_start) fill_words(row + 4 * right_start, tx1 - right_start, black_, stream);
  }
}

void BlackMargins::clear_runs(int c0, int c1, int r, bool stream) {
  std::uint8_t* cleared = cleared_.data() + static_cast<std::size_t>(r) * columns_;
  for (int c = c0; c <= c1;) {
    if (cleared[c] != 0) {
      ++c;
      continue;
    }
    const int from = c;
    while (c <= c1 && cleared[c] == 0)
      cleared[c++] = 1;
    clear(from, c, r, stream);
  }
}

void BlackMargins::Touch(Rect rect) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const int c0 = std::max(rect.x, 0) / kTile;
  const int c1 = std::min((rect.x + rect.w - 1) / kTile, columns_ - 1);
  const int r1 = std::min((rect.y + rect.h - 1) / kTile, rows_ - 1);
  for (int r = std::max(rect.y, 0) / kTile; r <= r1 && c0 <= c1; ++r) {
    clear_runs(c0, c1, r, false);
    std::memset(drawn_.data() + static_cast<std::size_t>(r) * columns_ + c0, 1,
                static_cast<std::size_t>(c1 - c0 + 1));
  }
}

void BlackMargins::Finish() {
  for (int r = 0; r < rows_; ++r)
    clear_runs(0, columns_ - 1, r, true);
#ifdef __SSE2__
  _mm_sfence();
#endif
}

}  // namespace player
