// Bad data files for all five formats in one table: each row a file that is missing, a
// directory, unreadable, cut short, too long, of more than 4 GB with nothing on disk, or a
// small file made here or with the generator's writers, and the status its loader must end
// with. A row that loads must give exactly what its file holds; a row that fails must end
// through the fatal path with its report. Among them the picture's section boundaries, a run
// split across the picture reader's blocks, the sprite head's extremes, a heap too small for
// the font, and names that are there but hold no regular file (a FIFO, a loop of links, a
// device).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "font/font.h"
#include "formats.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "picture/picture.h"
#include "scenes/crossfade.h"
#include "sprite/sprite.h"
#include "support/crafted_files.h"
#include "support/data_dir_fixture.h"
#include "support/demo_fixture.h"

namespace {

namespace fs = std::filesystem;
using qbtest::Concat;

enum Format { kPicture, kPalette, kScreen, kSprite, kFont };

struct Loader {
  const char* name;
  const char* routine;
};
constexpr Loader kLoaders[] = {
    {"mirran.000", "LoadPicture"}, {"mirran.006", "LoadPalette"}, {"mirran.003", "CrossfadeSetup"},
    {"mirran.005", "LoadSprite"},  {"mirran.004", "LoadFont"},
};

constexpr int kLoads = -1;  // no run-time error

enum Kind {
  kBytes,      // the file holds `bytes`
  kMissing,    // no file
  kDirectory,  // a directory of the name
  kLocked,     // `bytes` with no read permission
  kSparse,     // `bytes`, then a hole up to just over 4 GB
  kFifo,       // a FIFO, that no one writes: opening it must not wait
  kLoop,       // a link to a link to itself
  kDevice,     // a link to a device that reads as endless zeros
};
constexpr std::uintmax_t kSparseSize = (std::uintmax_t{1} << 32) + 7;

struct Case {
  std::string label;
  Format format;
  Kind kind;
  Bytes bytes;
  int status;
  std::size_t heap = runtime::kDefaultHeapBudget;
};

Bytes Generated(const char* name) {
  return qbtest::ReadFile(qbtest::DataDir() / name);
}

Bytes Prefix(const Bytes& bytes, std::size_t n) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

// The file's offset just past its last pixel byte, and the offset of its last run byte.
void PictureSections(const Bytes& file, std::size_t& pixels_end, std::size_t& last_run) {
  std::size_t at = 128;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320;) {
      const std::uint8_t b = file[at];
      if (b <= 192) {
        ++x;
        ++at;
      } else {
        last_run = at;
        x += b - 192;
        at += 2;
      }
    }
  }
  pixels_end = at;
}

// A small picture of colour 3, every row five runs of 63 and one of 5, on an all-zero header
// and palette.
Bytes SmallPicture() {
  Bytes stream;
  for (int y = 0; y < 200; ++y) {
    for (int i = 0; i < 5; ++i)
      stream.insert(stream.end(), {255, 3});
    stream.insert(stream.end(), {197, 3});
  }
  return Concat({Bytes(128, 0), stream, {12}, Bytes(768, 0)});
}

Bytes WithHead(Bytes sprite, std::uint16_t width, std::uint16_t height) {
  sprite[0] = static_cast<std::uint8_t>(width & 0xFF);
  sprite[1] = static_cast<std::uint8_t>(width >> 8);
  sprite[2] = static_cast<std::uint8_t>(height & 0xFF);
  sprite[3] = static_cast<std::uint8_t>(height >> 8);
  return sprite;
}

std::vector<Case> Cases() {
  const Bytes picture = Generated("mirran.000"), palette = Generated("mirran.006");
  const Bytes screen = Generated("mirran.003"), sprite = Generated("mirran.005");
  const Bytes font = Generated("mirran.004");
  const Bytes* valid[] = {&picture, &palette, &screen, &sprite, &font};
  std::size_t pixels_end = 0, last_run = 0;
  PictureSections(picture, pixels_end, last_run);
  const Bytes split = qbtest::SplitRunPicture();
  EXPECT_GT(split[128 + 1023], 192) << "the run byte must end the first block";

  const Bytes small_picture = SmallPicture();
  const Bytes sprite_2x2{2, 0, 2, 0, 1, 2, 3, 4};

  std::vector<Case> cases = {
      {"screen missing", kScreen, kMissing, {}, 2},
      {"screen a directory", kScreen, kDirectory, {}, 5},
      {"screen empty", kScreen, kBytes, {}, 100},
      {"screen one byte short", kScreen, kBytes, Prefix(screen, 63999), 100},
      {"screen one byte long", kScreen, kBytes, Concat({screen, {9}}), kLoads},

      {"palette missing", kPalette, kMissing, {}, 2},
      {"palette a directory", kPalette, kDirectory, {}, 5},
      {"palette empty", kPalette, kBytes, {}, 100},
      {"palette one byte short", kPalette, kBytes, Bytes(767, 1), 100},
      {"palette one byte long", kPalette, kBytes, Concat({palette, {9}}), kLoads},
      {"palette with trailing bytes", kPalette, kBytes, Bytes(1000, 1), kLoads},

      {"picture missing", kPicture, kMissing, {}, 2},
      {"picture a directory", kPicture, kDirectory, {}, 5},
      {"picture empty", kPicture, kBytes, {}, 100},
      {"picture one byte short of its header", kPicture, kBytes, Bytes(127, 0), 100},
      {"picture of its header only", kPicture, kBytes, Bytes(128, 0), 100},
      {"picture ending in a run byte", kPicture, kBytes, Prefix(picture, last_run + 1), 100},
      {"picture ending with its pixels", kPicture, kBytes, Prefix(picture, pixels_end), 100},
      {"picture ending in its pixels", kPicture, kBytes, Prefix(small_picture, 1500), 100},
      {"picture without its palette", kPicture, kBytes,
       Prefix(small_picture, small_picture.size() - 768), 100},
      {"picture one byte short", kPicture, kBytes, Prefix(small_picture, small_picture.size() - 1),
       100},
      {"picture with trailing bytes", kPicture, kBytes, Concat({small_picture, Bytes(50, 9)}),
       kLoads},
      {"picture with a run split across two blocks", kPicture, kBytes, split, kLoads},
      {"picture of exactly two blocks", kPicture, kBytes, Prefix(split, 128 + 2048), 100},

      {"sprite missing", kSprite, kMissing, {}, 2},
      {"sprite a directory", kSprite, kDirectory, {}, 5},
      {"sprite empty", kSprite, kBytes, {}, 100},
      {"sprite one byte short of its head", kSprite, kBytes, {2, 0, 2}, 100},
      {"sprite one pixel short", kSprite, kBytes, Prefix(sprite_2x2, 7), 100},
      {"sprite of width 0", kSprite, kBytes, {0, 0, 5, 0}, 201},
      {"sprite of height 0", kSprite, kBytes, {5, 0, 0, 0}, 201},
      {"sprite larger than a heap block", kSprite, kBytes, {253, 0, 253, 0}, 203},
      {"sprite whose size wraps in 16 bits", kSprite, kBytes, {0, 1, 0, 1}, 203},
      {"sprite of 65535 x 65535", kSprite, kBytes, WithHead(sprite, 65535, 65535), 203},
      {"sprite of one heap block", kSprite, kBytes, WithHead(Bytes(64000, 5), 1, 63996), kLoads},
      {"sprite one byte over a heap block", kSprite, kBytes, WithHead(Bytes(64001, 5), 1, 63997),
       203},
      {"sprite with trailing bytes", kSprite, kBytes, Concat({sprite_2x2, Bytes(7, 9)}), kLoads},

      {"font missing", kFont, kMissing, {}, 2},
      {"font a directory", kFont, kDirectory, {}, 5},
      {"font empty", kFont, kBytes, {}, 100},
      {"font one byte short of its head", kFont, kBytes, Bytes(3, 0), 100},
      {"font of its head only", kFont, kBytes, Bytes(4, 0), kLoads},
      {"font with trailing bytes", kFont, kBytes, Concat({font, Bytes(100, 9)}), kLoads},
      {"font with no heap left, before the file is opened",
       kFont,
       kMissing,
       {},
       203,
       kFontBytes - 1},
  };
  for (Format f : {kPicture, kPalette, kScreen, kSprite, kFont}) {
    const std::string name = kLoaders[f].name;
    // Root may read anything.
    if (::geteuid() != 0) cases.push_back({name + " unreadable", f, kLocked, *valid[f], 5});
    cases.push_back({name + " of more than 4 GB", f, kSparse, *valid[f], kLoads});
    cases.push_back({name + " a FIFO", f, kFifo, {}, 5});
    cases.push_back({name + " a loop of links", f, kLoop, {}, 5});
    cases.push_back({name + " a link to a device", f, kDevice, {}, 5});
  }
  return cases;
}

class BadFilesTest : public qbtest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    FontBuffer = nullptr;
    StartPages();
  }
  void TearDown() override {
    FreeFont();
    FreeSprite(sprite);
    DataDirTest::TearDown();
  }

  void Make(const Case& c, const fs::path& path) {
    if (c.kind == kDirectory) fs::create_directory(path);
    if (c.kind == kBytes || c.kind == kLocked || c.kind == kSparse)
      qbtest::WriteFile(path, c.bytes);
    if (c.kind == kLocked) fs::permissions(path, fs::perms::none);
    if (c.kind == kSparse) fs::resize_file(path, kSparseSize);
    if (c.kind == kFifo) ::mkfifo(path.c_str(), 0644);
    if (c.kind == kLoop) {
      fs::create_symlink(path.filename().string() + "-b", path);
      fs::create_symlink(path.filename(), path.string() + "-b");
    }
    if (c.kind == kDevice) fs::create_symlink("/dev/zero", path);
  }

  void Load(Format format) {
    const char* name = kLoaders[format].name;
    switch (format) {
      case kPicture:
        return LoadPicture(name, 0, page.data());
      case kPalette:
        return LoadPalette(name, palette);
      case kScreen:
        return CrossfadeSetup();
      case kSprite:
        return LoadSprite(name, sprite);
      case kFont:
        return LoadFont(name);
    }
  }

  // Empty when what was loaded is what the file's bytes say.
  std::string Mismatch(Format format, const Bytes& file) {
    switch (format) {
      case kPicture: {
        std::vector<std::uint8_t> pixels;
        Palette6 colours{};
        if (!DecodePicture(file, pixels, colours)) return "the file does not decode";
        if (!std::equal(pixels.begin(), pixels.end(), page.begin())) return "pixels";
        return std::equal(colours.begin(), colours.end(), PicturePalette.begin()) ? "" : "palette";
      }
      case kPalette:
        return std::equal(palette.begin(), palette.end(), file.begin()) ? "" : "palette";
      case kScreen:
        return std::equal(VgaScreen, VgaScreen + kPageBytes, file.begin()) ? "" : "pixels";
      case kSprite: {
        const std::size_t record = std::size_t{ReadWord(file, 0)} * ReadWord(file, 2) + 4;
        return std::equal(sprite, sprite + record, file.begin()) ? "" : "record";
      }
      case kFont: {
        // Glyphs the file does not reach stay blank.
        Bytes glyphs(file.begin() + 4,
                     file.begin() + std::min<std::size_t>(file.size(), 4 + kFontBytes));
        glyphs.resize(kFontBytes, 0);
        return std::equal(FontBuffer, FontBuffer + kFontBytes, glyphs.begin()) ? "" : "glyphs";
      }
    }
    return "";
  }
  static std::uint16_t ReadWord(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
  }

  static std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
  }

  Bytes page = Bytes(kPageBytes);  // exactly one page, so that an overrun leaves the block
  Palette palette{};
  Sprite sprite = nullptr;
};

TEST_F(BadFilesTest, EveryFormatEndsThroughTheFatalPathOrLoadsWhatItsFileHolds) {
  const std::size_t descriptors = OpenDescriptors();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.label);
    const fs::path path = dir / kLoaders[c.format].name;
    Make(c, path);
    runtime::SetHeapBudget(c.heap);
    std::string report;
    const int status = qbtest::RunErrorOf([&] { Load(c.format); }, &report);
    runtime::SetHeapBudget(runtime::kDefaultHeapBudget);
    EXPECT_EQ(status, c.status);
    const Loader& loader = kLoaders[c.format];
    const std::string place = std::string(loader.routine) + "(" + loader.name + ")";
    EXPECT_EQ(report, c.status == kLoads ? "" : runtime::ErrorReport(c.status, place));
    if (status == kLoads) {
      EXPECT_EQ(Mismatch(c.format, c.bytes), "");
    }
    FreeFont();
    FreeSprite(sprite);
    fs::remove_all(path);
    fs::remove(path.string() + "-b");
  }
  // A run-time error leaves its file open, as the program ends there; the power-on state of
  // the run time closes it.
  runtime::ResetRuntime();
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

}  // namespace
