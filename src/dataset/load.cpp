// The demo's loaders behind one call each, their run-time errors caught with their reports.
#include "dataset/load.h"

#include <algorithm>

#include "dataset/data_set.h"
#include "font/font.h"
#include "gfx/palette.h"
#include "picture/picture.h"
#include "runtime/runtime.h"
#include "sprite/sprite.h"

namespace dataset {

// Turns a ProgramEnd thrown by fn into a returned status and report; other exceptions pass
// through. Whatever fn wrote before it stopped stays written, so callers decide what to keep.
RunResult CatchRunError(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const runtime::ProgramEnd& end) {
    return {end.status, end.report};
  }
  return {};
}

namespace {

void load_picture(const std::string& name, Loaded& out) {
  out.width = 320;
  out.height = 200;
  // Sized before the load because the loader gets a bare pointer; pixels it doesn't reach stay 0.
  out.pixels.assign(64000, 0);
  out.result = CatchRunError([&] { LoadPicture(name, 0, out.pixels.data()); });
  std::copy(PicturePalette.begin(), PicturePalette.end(), out.palette.begin());
}

// As the crossfade reads it: its first 64000 bytes straight into the display.
void load_screen(const std::string& name, Loaded& out) {
  out.width = 320;
  out.height = 200;
  out.pixels.assign(64000, 0);
  out.result = CatchRunError([&] {
    runtime::File file = runtime::OpenFile(name, "CrossfadeSetup");
    runtime::ReadBytes(file, out.pixels.data(), out.pixels.size());
    runtime::CloseFile(file);
  });
}

void load_font(const std::string& name, Loaded& out) {
  std::uint8_t* const kept = FontBuffer;
  const std::uint16_t kept_size = FontBufferSize;
  // With null here, a non-null pointer after the load means that this load allocated a block, even
  // if it then failed.
  FontBuffer = nullptr;
  out.result = CatchRunError([&] { LoadFont(name); });
  // Tests the pointer and not the status, so a block left by a failed load is released too. The
  // glyphs are copied out before FreeFont.
  if (FontBuffer != nullptr) {
    out.pixels.assign(FontBuffer, FontBuffer + kFontBytes);
    FreeFont();
  }
  FontBuffer = kept;
  FontBufferSize = kept_size;
}

void load_palette(const std::string& name, Loaded& out) {
  Palette palette{};
  out.result = CatchRunError([&] { LoadPalette(name, palette); });
  std::copy(palette.begin(), palette.end(), out.palette.begin());
}

void load_sprite(const std::string& name, Loaded& out) {
  Sprite sprite = nullptr;
  out.result = CatchRunError([&] { LoadSprite(name, sprite); });
  if (sprite != nullptr) {
    // The size words and pixels are read just after a complete load; the block itself is freed
    // either way.
    if (out.result.status == 0) {
      // Width and height are 16-bit words, low byte first: bytes 22 and 1 make 22 + 256 = 278. The
      // pixels follow at byte 4.
      out.width = sprite[0] | sprite[1] << 8;
      out.height = sprite[2] | sprite[3] << 8;
      // Widened before multiplying, since two 16-bit sizes can give a product too large for a
      // 32-bit int.
      const std::size_t n = static_cast<std::size_t>(out.width) * out.height;
      out.pixels.assign(sprite + 4, sprite + 4 + n);
    }
    FreeSprite(sprite);
  }
}

}  // namespace

Loaded LoadDataFile(const std::filesystem::path& dir, int index) {
  Loaded out;
  const std::string name = DataName(index);
  std::error_code ec;
  // The error_code form reports a missing file without throwing, so the loader below still runs
  // and supplies the demo's own report.
  const auto size = std::filesystem::file_size(dir / name, ec);
  out.file_size = ec ? -1 : static_cast<std::int64_t>(size);

  const std::filesystem::path kept_dir = runtime::DataDirectory();
  runtime::ResetRuntime();
  runtime::SetDataDirectory(dir);
  switch (KindOf(index)) {
    case Kind::Picture:
      load_picture(name, out);
      break;
    case Kind::RawScreen:
      load_screen(name, out);
      break;
    case Kind::Font:
      load_font(name, out);
      break;
    case Kind::RawPalette:
      load_palette(name, out);
      break;
    case Kind::Sprite:
      load_sprite(name, out);
      break;
  }
  // A run-time error leaves its loader's file open: the reset closes it.
  runtime::ResetRuntime();
  runtime::SetDataDirectory(kept_dir);
  return out;
}

}  // namespace dataset
