// The shared resources: the order in which LoadResources reads them, what a missing file leaves
// read, FreeResources; and every loader against bad files, with the report and status each gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/resources.h"
#include "font/font.h"
#include "gfx/palette.h"
#include "picture/picture.h"
#include "scenes/shared.h"
#include "sprite/sprite.h"
#include "support/demo_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class ResourcesTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    // Whatever earlier tests of this program left loaded is theirs; start from nothing.
    FontBuffer = nullptr;
    LogoSprite = FlashSpriteOne = FlashSpriteTwo = nullptr;
    LogoPalette = PictureTwoPalette = CrossPaletteA = CrossPaletteB = Palette{};
    dir = qbtest::TempDir();
    runtime::SetDataDirectory(dir);
  }
  void TearDown() override {
    Release();
    DemoTest::TearDown();
  }
  void Release() {
    FreeFont();
    for (Sprite* s : {&LogoSprite, &FlashSpriteOne, &FlashSpriteTwo, &sprite})
      FreeSprite(*s);
    LogoPalette = PictureTwoPalette = CrossPaletteA = CrossPaletteB = Palette{};
  }
  Bytes File(const char* name) const { return qbtest::ReadFile(dir / name); }
  // Whether a resource holds exactly the contents of its file.
  bool Holds(const Sprite& s, const char* name) const {
    const Bytes file = File(name);
    return s != nullptr && Bytes(s, s + file.size()) == file;
  }
  bool Holds(const Palette& p, const char* name) const {
    return Bytes(p.begin(), p.end()) == File(name);
  }
  bool HoldsFont() const {
    const Bytes file = File("mirran.004");
    return FontBuffer != nullptr && Bytes(FontBuffer, FontBuffer + kFontBytes) ==
                                        Bytes(file.begin() + 4, file.begin() + 4 + kFontBytes);
  }
  std::filesystem::path dir;
  Sprite sprite = nullptr;
};

TEST_F(ResourcesTest, LoadsTheEightFilesInOrderAndStopsAtAMissingOne) {
  // Font, logo sprite, logo palette, picture-two palette, cross palettes A and B, flash sprites.
  const std::vector<std::string> order = {"mirran.004", "mirran.005", "mirran.006", "mirran.002",
                                          "mirran.007", "mirran.008", "mirran.009", "mirran.010"};
  auto loaded = [&](std::size_t i) {
    switch (i) {
      case 0:
        return HoldsFont();
      case 1:
        return Holds(LogoSprite, "mirran.005");
      case 2:
        return Holds(LogoPalette, "mirran.006");
      case 3:
        return Holds(PictureTwoPalette, "mirran.002");
      case 4:
        return Holds(CrossPaletteA, "mirran.007");
      case 5:
        return Holds(CrossPaletteB, "mirran.008");
      case 6:
        return Holds(FlashSpriteOne, "mirran.009");
      default:
        return Holds(FlashSpriteTwo, "mirran.010");
    }
  };
  qbtest::CopyData(dir);
  LoadResources();
  EXPECT_EQ(runtime::OpenedFiles(), order);
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_TRUE(loaded(i)) << order[i];

  for (std::size_t missing = 0; missing < order.size(); ++missing) {
    SCOPED_TRACE("without " + order[missing]);
    Release();
    runtime::ResetRuntime();
    qbtest::CopyData(dir);
    std::filesystem::remove(dir / order[missing]);
    std::string report;
    EXPECT_EQ(qbtest::RunErrorOf(LoadResources, &report), 2);
    const std::string routine = missing == 0                   ? "LoadFont"
                                : missing == 1 || missing >= 6 ? "LoadSprite"
                                                               : "LoadPalette";
    EXPECT_EQ(report, "Runtime error 002 at " + routine + "(" + order[missing] + ").\n");
    EXPECT_EQ(runtime::OpenedFiles(),
              std::vector<std::string>(order.begin(), order.begin() + missing + 1));
    qbtest::CopyData(dir);  // so that the files not read can be compared
    for (std::size_t i = 0; i < order.size(); ++i)
      EXPECT_EQ(loaded(i), i < missing) << order[i];
  }
}

TEST_F(ResourcesTest, FreeResourcesReleasesTheFontAndTheLogoOnly) {
  qbtest::CopyData(dir);
  LoadResources();
  const std::size_t flash_bytes = File("mirran.009").size() + File("mirran.010").size();
  FreeResources();
  EXPECT_EQ(LogoSprite, nullptr);
  EXPECT_NE(FlashSpriteOne, nullptr);
  EXPECT_NE(FlashSpriteTwo, nullptr);
  EXPECT_EQ(runtime::HeapInUse(), flash_bytes);
}

// The rise draws the logo within a window of 249 x 29 pixels (and one row more that wipes its
// trail): a larger logo ends the run as it is loaded, before anything after it is read.
TEST_F(ResourcesTest, ALogoLargerThanTheRisesWindowIsRefusedAsItLoads) {
  const struct {
    std::uint16_t width, height;
    int status;
  } cases[] = {{249, 29, 0},   {1, 1, 0},      {250, 29, 201},
               {249, 30, 201}, {286, 29, 201}, {320, 199, 201}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Release();
    runtime::ResetRuntime();
    qbtest::CopyData(dir);
    Bytes logo(4 + std::size_t{c.width} * c.height, 7);
    logo[0] = static_cast<std::uint8_t>(c.width);
    logo[1] = static_cast<std::uint8_t>(c.width >> 8);
    logo[2] = static_cast<std::uint8_t>(c.height);
    logo[3] = static_cast<std::uint8_t>(c.height >> 8);
    qbtest::WriteFile(dir / "mirran.005", logo);
    std::string report;
    EXPECT_EQ(qbtest::RunErrorOf(LoadResources, &report), c.status == 0 ? -1 : c.status);
    if (c.status == 0) {
      EXPECT_EQ(report, "");
      EXPECT_EQ(runtime::OpenedFiles().size(), 8u);
    } else {
      EXPECT_EQ(report, "Runtime error 201 at LoadSprite(mirran.005).\n");
      EXPECT_EQ(runtime::OpenedFiles().back(), "mirran.005");
    }
  }
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A picture of colour 3: every row five runs of 63 and one of 5.
Bytes PictureStream() {
  Bytes stream;
  for (int y = 0; y < 200; ++y) {
    for (int i = 0; i < 5; ++i)
      stream.insert(stream.end(), {255, 3});
    stream.insert(stream.end(), {197, 3});
  }
  return stream;
}

TEST_F(ResourcesTest, EveryLoaderAgainstBadFiles) {
  enum Loader { kFont, kSprite, kPalette, kPicture };
  constexpr int kLoads = -1;  // no run-time error
  struct Case {
    const char* label;
    Loader loader;
    std::optional<Bytes> file;  // none: missing
    int status;
    const char* report;
    bool directory = false;
    std::size_t heap = runtime::kDefaultHeapBudget;
  };
  const Bytes font = Bytes(4 + kFontBytes, 0);
  const Bytes sprite_2x2{2, 0, 2, 0, 1, 2, 3, 4};
  const Bytes picture = Concat({Bytes(128, 0), PictureStream(), {12}, Bytes(768, 0)});
  const Case cases[] = {
      {"font missing", kFont, {}, 2, "Runtime error 002 at LoadFont(mirran.004).\n"},
      {"font a directory", kFont, {}, 5, "Runtime error 005 at LoadFont(mirran.004).\n", true},
      {"font empty", kFont, Bytes{}, 100, "Runtime error 100 at LoadFont(mirran.004).\n"},
      {"font one byte short of its head", kFont, Bytes(3, 0), 100,
       "Runtime error 100 at LoadFont(mirran.004).\n"},
      {"font of its head only", kFont, Bytes(4, 0), kLoads, ""},
      {"font with trailing bytes", kFont, Concat({font, Bytes(100, 9)}), kLoads, ""},
      {"font with no heap left, before the file is opened",
       kFont,
       {},
       203,
       "Runtime error 203 at LoadFont(mirran.004).\n",
       false,
       kFontBytes - 1},

      {"sprite missing", kSprite, {}, 2, "Runtime error 002 at LoadSprite(mirran.005).\n"},
      {"sprite a directory",
       kSprite,
       {},
       5,
       "Runtime error 005 at LoadSprite(mirran.005).\n",
       true},
      {"sprite empty", kSprite, Bytes{}, 100, "Runtime error 100 at LoadSprite(mirran.005).\n"},
      {"sprite one byte short of its head", kSprite, Bytes{2, 0, 2}, 100,
       "Runtime error 100 at LoadSprite(mirran.005).\n"},
      {"sprite one pixel short", kSprite, Bytes{2, 0, 2, 0, 1, 2, 3}, 100,
       "Runtime error 100 at LoadSprite(mirran.005).\n"},
      {"sprite larger than a heap block", kSprite, Bytes{253, 0, 253, 0}, 203,
       "Runtime error 203 at LoadSprite(mirran.005).\n"},
      {"sprite whose size wraps in 16 bits", kSprite, Bytes{0, 1, 0, 1}, 203,
       "Runtime error 203 at LoadSprite(mirran.005).\n"},
      {"sprite of width 0", kSprite, Bytes{0, 0, 5, 0}, 201,
       "Runtime error 201 at LoadSprite(mirran.005).\n"},
      {"sprite of height 0", kSprite, Bytes{5, 0, 0, 0}, 201,
       "Runtime error 201 at LoadSprite(mirran.005).\n"},
      {"sprite with trailing bytes", kSprite, Concat({sprite_2x2, Bytes(7, 9)}), kLoads, ""},

      {"palette missing", kPalette, {}, 2, "Runtime error 002 at LoadPalette(mirran.006).\n"},
      {"palette a directory",
       kPalette,
       {},
       5,
       "Runtime error 005 at LoadPalette(mirran.006).\n",
       true},
      {"palette empty", kPalette, Bytes{}, 100, "Runtime error 100 at LoadPalette(mirran.006).\n"},
      {"palette one byte short", kPalette, Bytes(767, 1), 100,
       "Runtime error 100 at LoadPalette(mirran.006).\n"},
      {"palette with trailing bytes", kPalette, Bytes(1000, 1), kLoads, ""},

      {"picture missing", kPicture, {}, 2, "Runtime error 002 at LoadPicture(mirran.000).\n"},
      {"picture a directory",
       kPicture,
       {},
       5,
       "Runtime error 005 at LoadPicture(mirran.000).\n",
       true},
      {"picture empty", kPicture, Bytes{}, 100, "Runtime error 100 at LoadPicture(mirran.000).\n"},
      {"picture one byte short of its header", kPicture, Bytes(127, 0), 100,
       "Runtime error 100 at LoadPicture(mirran.000).\n"},
      {"picture of its header only", kPicture, Bytes(128, 0), 100,
       "Runtime error 100 at LoadPicture(mirran.000).\n"},
      {"picture ending in its pixels", kPicture, Bytes(picture.begin(), picture.begin() + 1500),
       100, "Runtime error 100 at LoadPicture(mirran.000).\n"},
      {"picture without its palette", kPicture, Bytes(picture.begin(), picture.end() - 768), 100,
       "Runtime error 100 at LoadPicture(mirran.000).\n"},
      {"picture one byte short", kPicture, Bytes(picture.begin(), picture.end() - 1), 100,
       "Runtime error 100 at LoadPicture(mirran.000).\n"},
      {"picture with trailing bytes", kPicture, Concat({picture, Bytes(50, 9)}), kLoads, ""},
  };
  const char* const names[] = {"mirran.004", "mirran.005", "mirran.006", "mirran.000"};
  Bytes page(kPageBytes);
  Palette palette;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto path = dir / names[c.loader];
    std::filesystem::remove_all(path);
    if (c.directory) std::filesystem::create_directory(path);
    if (c.file) qbtest::WriteFile(path, *c.file);
    runtime::SetHeapBudget(c.heap);
    std::string report;
    const int status = qbtest::RunErrorOf(
        [&] {
          switch (c.loader) {
            case kFont:
              LoadFont(names[c.loader]);
              break;
            case kSprite:
              LoadSprite(names[c.loader], sprite);
              break;
            case kPalette:
              LoadPalette(names[c.loader], palette);
              break;
            case kPicture:
              LoadPicture(names[c.loader], 0, page.data());
              break;
          }
        },
        &report);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(report, c.report);
    FreeFont();
    FreeSprite(sprite);
    runtime::SetHeapBudget(runtime::kDefaultHeapBudget);
  }
}

}  // namespace
