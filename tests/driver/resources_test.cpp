// The shared resources: the order in which LoadResources reads them, what a missing file leaves
// read, and FreeResources. Each loader against bad files is in tests/bad_input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/resources.h"
#include "font/font.h"
#include "gfx/palette.h"
#include "scenes/program_state.h"
#include "sprite/sprite.h"
#include "support/data_dir_fixture.h"
#include "support/demo_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class ResourcesTest : public qbtest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // Whatever earlier tests of this program left loaded is theirs; start from nothing.
    FontBuffer = nullptr;
    LogoSprite = FlashSpriteOne = FlashSpriteTwo = nullptr;
    LogoPalette = PictureTwoPalette = CrossPaletteA = CrossPaletteB = Palette{};
  }
  void TearDown() override {
    Release();
    DataDirTest::TearDown();
  }
  void Release() {
    FreeFont();
    for (Sprite* s : {&LogoSprite, &FlashSpriteOne, &FlashSpriteTwo})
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
    EXPECT_EQ(report, "Runtime error 002 at " + routine + "(" + order[missing] + ").");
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
      EXPECT_EQ(report, "Runtime error 201 at LoadSprite(mirran.005).");
      EXPECT_EQ(runtime::OpenedFiles().back(), "mirran.005");
    }
  }
}

}  // namespace
