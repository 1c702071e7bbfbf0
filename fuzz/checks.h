// One input of each fuzz target, checked: the input is written under its data file's name in a
// directory of its own on a memory file system, the real loader reads it through the run time,
// and the outcome is compared with what the file's bytes say it must be. A run-time error is a
// normal outcome when the bytes call for that one. Each check returns what went wrong, or an
// empty string; the fuzz targets abort on a non-empty one, the tests print it.
//
// Shared by fuzz/ and tests/bad_input/ (which replays tests/regress/ with these checks).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "assets.h"
#include "font/font.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "picture/picture.h"
#include "runtime/runtime.h"
#include "scenes/crossfade.h"
#include "sprite/sprite.h"

namespace qbfuzz {

inline constexpr int kLoaded = -1;  // no run-time error

inline const std::filesystem::path& DataDir() {
  // Never destroyed, so that it is still there when the exit handler removes the directory.
  static const std::filesystem::path* const dir = [] {
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm) && ::access(shm.c_str(), W_OK) == 0
                          ? shm
                          : std::filesystem::temp_directory_path();
    auto* made = new std::filesystem::path(base / ("qb-fuzz-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*made);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(DataDir(), ec);
    });
    return made;
  }();
  return *dir;
}

// Makes the bytes the data file `name`, beside the files of the same input.
inline void AddFile(const char* name, const std::uint8_t* data, std::size_t size) {
  std::FILE* out = std::fopen((DataDir() / name).c_str(), "wb");
  if (out == nullptr || (size > 0 && std::fwrite(data, 1, size, out) != size)) std::abort();
  std::fclose(out);
}

// Starts an input with the data file `name`. The run time goes back to its power-on state first,
// which releases every block the last input loaded and closes any file its error left open;
// the pages held such blocks, so they are given up too.
inline void UseFile(const char* name, const std::uint8_t* data, std::size_t size) {
  runtime::ResetRuntime();
  ResetPages();
  runtime::SetDataDirectory(DataDir());
  AddFile(name, data, size);
}

// The run-time error that fn ended with, or kLoaded.
template <class Fn>
int Outcome(Fn&& fn) {
  try {
    fn();
  } catch (const runtime::ProgramEnd& end) {
    return end.status;
  }
  return kLoaded;
}

inline std::string WrongStatus(int status, int expected) {
  return "status " + std::to_string(status) + ", expected " + std::to_string(expected);
}

// ---- Raw formats -------------------------------------------------------------------------------

// The first 768 bytes as they are, or 100 when there are fewer.
inline std::string CheckPalette(const std::uint8_t* data, std::size_t size) {
  UseFile("mirran.006", data, size);
  Palette palette{};
  const int status = Outcome([&] { LoadPalette("mirran.006", palette); });
  const int expected = size >= palette.size() ? kLoaded : runtime::kReadPastEnd;
  if (status != expected) return WrongStatus(status, expected);
  if (status == kLoaded && std::memcmp(palette.data(), data, palette.size()) != 0) {
    return "palette differs from the file";
  }
  return "";
}

// CrossfadeSetup reads the first 64000 bytes straight into the displayed page, or ends with 100
// when there are fewer.
inline std::string CheckScreen(const std::uint8_t* data, std::size_t size) {
  UseFile("mirran.003", data, size);
  // The set-up also clears rows of the first off-screen page.
  if (PageCount == 0) StartGraphics(2);
  const int status = Outcome([] { CrossfadeSetup(); });
  const int expected = size >= std::size_t{kPageBytes} ? kLoaded : runtime::kReadPastEnd;
  if (status != expected) return WrongStatus(status, expected);
  if (status == kLoaded && std::memcmp(VgaScreen, data, kPageBytes) != 0) {
    return "screen differs from the file";
  }
  return "";
}

// After the 4-byte head, up to 13600 glyph bytes as they are and the rest blank; 100 when even
// the head is short.
inline std::string CheckFont(const std::uint8_t* data, std::size_t size) {
  UseFile("mirran.004", data, size);
  const int status = Outcome([] { LoadFont("mirran.004"); });
  std::string why;
  const int expected = size >= 4 ? kLoaded : runtime::kReadPastEnd;
  if (status != expected) {
    why = WrongStatus(status, expected);
  } else if (status == kLoaded) {
    const std::size_t glyphs = std::min<std::size_t>(size - 4, kFontBytes);
    if (!std::equal(data + 4, data + 4 + glyphs, FontBuffer)) why = "glyphs differ from the file";
    if (!std::all_of(FontBuffer + glyphs, FontBuffer + kFontBytes,
                     [](std::uint8_t b) { return b == 0; })) {
      why = "glyphs beyond the file are not blank";
    }
  }
  FreeFont();
  return why;
}

// ---- Sprites -----------------------------------------------------------------------------------

// What LoadSprite must end with for the file, and the record's size when it loads.
inline int SpriteOutcome(const std::uint8_t* data, std::size_t size, std::size_t& record) {
  if (size < 4) return runtime::kReadPastEnd;
  const std::size_t width = data[0] | data[1] << 8, height = data[2] | data[3] << 8;
  record = width * height + 4;
  if (width == 0 || height == 0) return runtime::kBadDrawing;
  if (record > runtime::kMaxBlock) return runtime::kHeapExhausted;
  return size < record ? runtime::kReadPastEnd : kLoaded;
}

// The record is the head and width x height pixels as the file has them; 100 for a file that
// ends first, 201 for an empty rectangle, 203 for one too big for a heap block.
inline std::string CheckSprite(const std::uint8_t* data, std::size_t size) {
  UseFile("mirran.005", data, size);
  Sprite sprite = nullptr;
  const int status = Outcome([&] { LoadSprite("mirran.005", sprite); });
  std::size_t record = 0;
  const int expected = SpriteOutcome(data, size, record);
  std::string why;
  if (status != expected) {
    why = WrongStatus(status, expected);
  } else if (status == kLoaded && std::memcmp(sprite, data, record) != 0) {
    why = "record differs from the file";
  }
  FreeSprite(sprite);
  return why;
}

// ---- Pictures ----------------------------------------------------------------------------------

// The whole file in one array: header, rows, one byte, palette; false where the file ends first.
// The reference is not what is under test, so it gives the fuzzer no coverage to steer by (it
// took more than half of each input's time).
#if defined(__clang__)
[[clang::no_sanitize("coverage")]]
#endif
inline bool
DecodeWholePicture(const std::uint8_t* file, std::size_t size, std::uint8_t* pixels,
                   Palette& palette) {
  std::size_t at = 128;
  if (size < at) return false;
  for (int y = 0; y < 200; ++y) {
    int x = 0;
    while (x < 320) {
      if (at >= size) return false;
      const std::uint8_t b = file[at++];
      if (b <= 192) {
        pixels[320 * y + x++] = b;
        continue;
      }
      if (at >= size) return false;
      const std::uint8_t colour = file[at++];
      for (int n = b - 192; n > 0 && x < 320; --n)
        pixels[320 * y + x++] = colour;
    }
  }
  if (size - at < 1 + palette.size()) return false;
  ++at;
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<std::uint8_t>(file[at + i] >> 2);
  return true;
}

// LoadPicture, which reads through its 1024-byte buffer, gives exactly the pixels and palette of
// the whole-file decode, or fails with 100 where that decode runs out of bytes.
inline std::string CheckPicture(const std::uint8_t* data, std::size_t size) {
  // Pages of exactly 64000 bytes, so that a pixel beyond one is an overrun.
  const auto page = std::make_unique<std::uint8_t[]>(kPageBytes);
  const auto expected = std::make_unique<std::uint8_t[]>(kPageBytes);
  Palette expected_palette{};
  const bool whole = DecodeWholePicture(data, size, expected.get(), expected_palette);

  UseFile("mirran.000", data, size);
  PicturePalette = {};
  const int status = Outcome([&] { LoadPicture("mirran.000", 0, page.get()); });
  const int expected_status = whole ? kLoaded : runtime::kReadPastEnd;
  if (status != expected_status) return WrongStatus(status, expected_status);
  if (whole && std::memcmp(page.get(), expected.get(), kPageBytes) != 0) {
    return "pixels differ from the whole-file decode";
  }
  if (whole && PicturePalette != expected_palette) {
    return "palette differs from the whole-file decode";
  }
  return "";
}

// ---- Drawing -----------------------------------------------------------------------------------

// Input: sprite x, sprite y, text x, text y (16 bits each, low byte first), the colour, which
// text routine, the text's length n, n characters, then a sprite file.
//
// The sprite is grabbed under, drawn and drawn back as the static screen does it, and the text
// written with the demo's font, on a page of exactly 64000 bytes. A sprite off the page ends with
// 201 and changes nothing; one on it changes only its opaque pixels, and drawing back the grabbed
// background restores the page. Text never ends the program nor touches the clipped margins.
inline std::string CheckDraw(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kFixed = 11;
  constexpr std::uint8_t kGround = 0xEE;  // not 0: a background grabbed from it has no holes
  if (size < kFixed || size < kFixed + data[10]) return "";
  const auto word = [&](int at) { return static_cast<std::int16_t>(data[at] | data[at + 1] << 8); };
  const std::int16_t sx = word(0), sy = word(2), tx = word(4), ty = word(6);
  const std::uint8_t colour = data[8];
  const int routine = data[9] % 5;
  const std::string_view text(reinterpret_cast<const char*>(data + kFixed), data[10]);
  const std::uint8_t* file = data + kFixed + data[10];
  const std::size_t file_size = size - kFixed - data[10];

  static const Bytes font = MakeFont();
  UseFile("mirran.004", font.data(), font.size());
  LoadFont("mirran.004");
  AddFile("mirran.009", file, file_size);
  const auto page = std::make_unique<std::uint8_t[]>(kPageBytes);
  std::fill(page.get(), page.get() + kPageBytes, kGround);
  const auto ground = [&] {
    return std::all_of(page.get(), page.get() + kPageBytes,
                       [](std::uint8_t b) { return b == kGround; });
  };
  std::string why;

  Sprite sprite = nullptr, saved = nullptr;
  if (Outcome([&] { LoadSprite("mirran.009", sprite); }) == kLoaded) {
    const int w = file[0] | file[1] << 8, h = file[2] | file[3] << 8;
    const bool on_page = sx >= 0 && sy >= 0 && sx + w <= 320 && sy + h <= 200;
    const int grabbed = Outcome([&] {
      GrabSprite(sx, sy, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), saved,
                 page.get());
    });
    const int drawn = Outcome([&] { DrawSprite(sx, sy, sprite, page.get()); });
    const int expected = on_page ? kLoaded : runtime::kBadDrawing;
    if (grabbed != expected || drawn != expected) why = WrongStatus(drawn, expected);
    for (int y = 0; y < 200 && why.empty(); ++y) {
      for (int x = 0; x < 320; ++x) {
        const bool inside = on_page && x >= sx && x < sx + w && y >= sy && y < sy + h;
        const std::uint8_t ink = inside ? sprite[4 + (y - sy) * w + (x - sx)] : 0;
        if (page[320 * y + x] != (ink != 0 ? ink : kGround)) {
          why = "sprite pixel " + std::to_string(x) + "," + std::to_string(y) + " wrong";
          break;
        }
      }
    }
    if (why.empty() && on_page) {
      DrawSprite(sx, sy, saved, page.get());
      if (!ground()) why = "drawing back the background did not restore the page";
    }
  }
  FreeSprite(saved);
  FreeSprite(sprite);
  if (!why.empty()) {
    FreeFont();
    return why;
  }

  std::fill(page.get(), page.get() + kPageBytes, kGround);
  const auto ch = static_cast<std::uint8_t>(text.empty() ? 0 : text[0]);
  const int written = Outcome([&] {
    switch (routine) {
      case 0:
        return WriteText(tx, ty, colour, text, page.get());
      case 1:
        return WriteTextShadedHigh(tx, ty, text, page.get());
      case 2:
        return WriteCentered(static_cast<std::uint8_t>(ty), colour, text, page.get());
      case 3:
        return DrawGlyph(tx, ty, colour, ch, page.get());
      default:
        return DrawGlyphShaded(tx, ty, ch, page.get());
    }
  });
  FreeFont();
  if (written != kLoaded) return "text ended the program with " + std::to_string(written);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if ((x > 317 || y > 197) && page[320 * y + x] != kGround) return "text in the margin";
    }
  }
  return "";
}

// The checks by the name of their folder of seeds and regressions.
struct Check {
  const char* format;
  std::string (*run)(const std::uint8_t*, std::size_t);
};
inline constexpr Check kChecks[] = {
    {"picture", CheckPicture}, {"palette", CheckPalette}, {"screen", CheckScreen},
    {"font", CheckFont},       {"sprite", CheckSprite},   {"draw", CheckDraw},
};

// For the fuzz targets: a finding ends the run, which keeps the input.
inline void Require(const std::string& why) {
  if (why.empty()) return;
  std::fprintf(stderr, "check failed: %s\n", why.c_str());
  std::abort();
}

}  // namespace qbfuzz
