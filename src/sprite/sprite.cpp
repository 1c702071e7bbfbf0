// Sprite records on the heap: loading from a file, grabbing from a page, drawing with colour 0
// transparent, and releasing. A record is the 4-byte head (width, height) and the pixels, in one
// heap block of width x height + 4 bytes.
#include "sprite/sprite.h"

#include <cstring>
#include <string>

#include "runtime/runtime.h"
#include "sprite/byte_access.h"

namespace {

constexpr std::size_t kHeadBytes = 4;

std::size_t record_bytes(std::uint16_t width, std::uint16_t height) {
  return std::size_t{width} * height + kHeadBytes;
}

// The demo's own sprites always lie wholly on the page; anything else would write (or read)
// beyond it, so it ends the program instead.
void check_on_page(int x, int y, int width, int height, const std::string& place) {
  if (x < 0 || y < 0 || x + width > 320 || y + height > 200) {
    runtime::RunError(runtime::kBadDrawing, place);
  }
}

std::uint8_t* new_record(std::uint16_t width, std::uint16_t height, const std::string& place) {
  if (width == 0 || height == 0) runtime::RunError(runtime::kBadDrawing, place);
  // A record too big for one heap block is refused by the heap (203).
  std::uint8_t* record = runtime::GetMem(record_bytes(width, height), place);
  WriteWordAt(record, width);
  WriteWordAt(OffsetPointer(record, 2), height);
  return record;
}

}  // namespace

void LoadSprite(std::string_view name, Sprite& sprite) {
  runtime::File file = runtime::OpenFile(name, "LoadSprite");
  const std::string place = runtime::PlaceOf(file);
  std::uint8_t field[2];
  runtime::ReadBytes(file, field, sizeof field);
  const auto width = static_cast<std::uint16_t>(field[0] | field[1] << 8);
  runtime::ReadBytes(file, field, sizeof field);
  const auto height = static_cast<std::uint16_t>(field[0] | field[1] << 8);
  sprite = new_record(width, height, place);
  runtime::ReadBytes(file, OffsetPointer(sprite, kHeadBytes), std::size_t{width} * height);
  runtime::CloseFile(file);
}

void GrabSprite(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                Sprite& sprite, PageHandle page) {
  check_on_page(x, y, width, height, "GrabSprite");
  sprite = new_record(width, height, "GrabSprite");
  std::uint8_t* to = OffsetPointer(sprite, kHeadBytes);
  const std::uint8_t* from = page + x + 320 * y;
  for (int r = 0; r < height; ++r, to += width, from += 320) {
    std::memcpy(to, from, width);
  }
}

void DrawSprite(std::int16_t x, std::int16_t y, Sprite sprite, PageHandle page) {
  if (sprite == nullptr) return;
  const std::uint16_t width = ReadWordAt(sprite);
  const std::uint16_t height = ReadWordAt(OffsetPointer(sprite, 2));
  check_on_page(x, y, width, height, "DrawSprite");
  const std::uint8_t* from = OffsetPointer(sprite, kHeadBytes);
  std::uint8_t* to = page + x + 320 * y;
  for (int r = 0; r < height; ++r, to += 320) {
    for (int k = 0; k < width; ++k, ++from) {
      if (*from != 0) to[k] = *from;
    }
  }
}

void DrawSpriteClipped(std::int16_t x, std::int16_t y, Sprite sprite, PageHandle page) {
  const int width = ReadWordAt(sprite);
  const int height = ReadWordAt(OffsetPointer(sprite, 2));
  const std::uint8_t* from = OffsetPointer(sprite, kHeadBytes);
  // Destinations only grow, so the first one past the page ends the sprite.
  for (int r = 0; r < height; ++r) {
    for (int k = 0; k < width; ++k, ++from) {
      const int destination = x + k + 320 * (y + r);
      if (destination > kPageBytes - 1) return;
      if (*from != 0) page[destination] = *from;
    }
  }
}

void FreeSprite(Sprite& sprite) {
  if (sprite == nullptr) return;
  const std::uint16_t width = ReadWordAt(sprite);
  const std::uint16_t height = ReadWordAt(OffsetPointer(sprite, 2));
  runtime::FreeMem(sprite, record_bytes(width, height));
  sprite = nullptr;
}
