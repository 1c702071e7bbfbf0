// The run-length picture loader: the 1024-byte reader, the row-by-row decoder that puts every
// pixel with PutPixel, and PicturePalette, the palette of the picture loaded last.
#include "picture/picture.h"

#include <string>

#include "runtime/runtime.h"

Palette PicturePalette{};

namespace {

constexpr int kBlockBytes = 1024;
constexpr std::int32_t kHeaderBytes = 128;

// Lives for one LoadPicture. The index counts from 1; 1025 means the buffer is used up.
struct PictureReader {
  runtime::File file;
  std::uint8_t buffer[kBlockBytes];
  int index = kBlockBytes + 1;
  std::int32_t position = kHeaderBytes;  // where the next fill starts
  int valid = 0;                         // bytes of the last fill that came from the file
};

std::uint8_t NextPictureByte(PictureReader& reader) {
  if (reader.index == kBlockBytes + 1) {
    const std::int64_t size = runtime::FileSize(reader.file);
    if (reader.position + kBlockBytes <= size) {
      reader.valid = kBlockBytes;
    } else {
      reader.valid = size > reader.position ? static_cast<int>(size - reader.position) : 0;
    }
    runtime::ReadBytes(reader.file, reader.buffer, static_cast<std::size_t>(reader.valid));
    reader.index = 1;
    reader.position += kBlockBytes;
  }
  // A picture that ends before its palette does: the rest of the buffer is not file data.
  if (reader.index > reader.valid) {
    runtime::RunError(runtime::kReadPastEnd, runtime::PlaceOf(reader.file));
  }
  return reader.buffer[reader.index++ - 1];
}

}  // namespace

void ResetPicture() {
  PicturePalette = {};
}

void LoadPicture(std::string_view name, std::uint8_t show, PageHandle page) {
  PictureReader reader;
  reader.file = runtime::OpenFile(name, "LoadPicture");
  std::uint8_t header[kHeaderBytes];
  runtime::ReadBytes(reader.file, header, sizeof header);

  for (int y = 0; y < 200; ++y) {
    int x = 0;
    while (x < 320) {
      const std::uint8_t b = NextPictureByte(reader);
      // 192 itself is a pixel; runs are 193 to 255, of 1 to 63 pixels.
      if (b <= 192) {
        PutPixel(static_cast<std::int16_t>(x++), static_cast<std::int16_t>(y), b, page);
        continue;
      }
      const std::uint8_t colour = NextPictureByte(reader);
      // A run that reaches the end of the row is cut there; nothing carries over.
      for (int n = b - 192; n > 0 && x < 320; --n) {
        PutPixel(static_cast<std::int16_t>(x++), static_cast<std::int16_t>(y), colour, page);
      }
    }
  }
  NextPictureByte(reader);
  for (std::uint8_t& component : PicturePalette) {
    component = static_cast<std::uint8_t>(NextPictureByte(reader) >> 2);
  }
  runtime::CloseFile(reader.file);
  if (show != 0) ShowPalette(PicturePalette);
}
