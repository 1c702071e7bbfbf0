// Export then import of the twelve generated files gives back the same bytes, through the folder
// and through each exported file alone; the exported pictures are indexed in the colours the
// demo shows them with.
#include <gtest/gtest.h>

#include "dataset/data_set.h"
#include "dataset/load.h"
#include "remix/colours.h"
#include "remix/export.h"
#include "remix_support.h"

namespace {

using remixtest::Assets;
namespace fs = std::filesystem;

class RoundTrip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = new fs::path(qbtest::TempDir() / "art");
    export_ =
        new qbtest::ProgramResult(Assets({"export", qbtest::DataDir().string(), out_->string()}));
  }
  static void TearDownTestSuite() {
    delete out_;
    delete export_;
  }
  void SetUp() override { ASSERT_EQ(export_->status, 0) << export_->err; }
  static fs::path* out_;
  static qbtest::ProgramResult* export_;
};
fs::path* RoundTrip::out_ = nullptr;
qbtest::ProgramResult* RoundTrip::export_ = nullptr;

TEST_F(RoundTrip, TheFolderGivesBackAllTwelveFilesByteForByte) {
  const fs::path dir = qbtest::TempDir() / "data";
  const auto r = Assets({"import", out_->string(), dir.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (int i = 0; i < dataset::kFileCount; ++i) {
    const std::string name = dataset::DataName(i);
    EXPECT_EQ(qbtest::ReadFile(dir / name), qbtest::ReadFile(qbtest::DataDir() / name)) << name;
  }
}

TEST_F(RoundTrip, EveryExportedFileAloneGivesBackItsDataFile) {
  const fs::path dir = qbtest::TempDir();
  for (int i = 0; i < dataset::kFileCount; ++i) {
    const std::string name = dataset::DataName(i);
    for (const std::string& source : remix::ExportNames(i)) {
      fs::remove(dir / name);
      const auto r = Assets({"import", (*out_ / source).string(), (dir / name).string()});
      ASSERT_EQ(r.status, 0) << source << ": " << r.err;
      EXPECT_EQ(qbtest::ReadFile(dir / name), qbtest::ReadFile(qbtest::DataDir() / name)) << source;
    }
  }
}

TEST_F(RoundTrip, PicturesAreIndexedInTheColoursTheyAreShownWith) {
  const auto own = [](int index) {
    return dataset::LoadDataFile(qbtest::DataDir(), index).palette;
  };
  // Picture one and the credits in their own colours, 6-bit components shown as 8-bit.
  EXPECT_EQ(remixtest::ReadPng(*out_ / "mirran.000.png").palette, remix::To8(own(0)));
  EXPECT_EQ(remixtest::ReadPng(*out_ / "mirran.011.png").palette, remix::To8(own(11)));
  // Picture two in mirran.002's, entry 0 black; the logo in mirran.006's; the raw screen in both
  // crossfade looks with the ramp.
  remix::Palette6 two = own(2);
  two[0] = two[1] = two[2] = 0;
  EXPECT_EQ(remixtest::ReadPng(*out_ / "mirran.001.png").palette, remix::To8(two));
  const auto logo = remixtest::ReadPng(*out_ / "mirran.005.png");
  EXPECT_EQ(logo.palette, remix::To8(own(6)));
  EXPECT_TRUE(logo.transparent_zero);
  EXPECT_EQ(remixtest::ReadPng(*out_ / "mirran.003.008.png").palette,
            remix::To8(dataset::WithRamp(own(8))));
  EXPECT_EQ(remix::To8(dataset::CrossfadeRamp())[10], (remix::Rgb{255, 255, 0}));
  // The flash sprites in the static scenes' colours: grey noise below 16, flash colours above.
  const auto flash = remixtest::ReadPng(*out_ / "mirran.009.png");
  EXPECT_TRUE(flash.transparent_zero);
  EXPECT_EQ(flash.palette[15], (remix::Rgb{243, 243, 243}));
  EXPECT_EQ(flash.palette[16], (remix::Rgb{255, 0, 0}));
}

TEST_F(RoundTrip, PaletteFilesNumberTheirEntries) {
  const std::string gpl = qbtest::FileText(*out_ / "mirran.006.gpl");
  EXPECT_EQ(gpl.rfind("GIMP Palette\n", 0), 0u);
  EXPECT_NE(gpl.find("\tentry 255\n"), std::string::npos);
  const std::string pal = qbtest::FileText(*out_ / "mirran.006.pal");
  EXPECT_EQ(pal.rfind("JASC-PAL\r\n0100\r\n256\r\n", 0), 0u);
  const auto swatch = remixtest::ReadPng(*out_ / "mirran.006.png");
  EXPECT_EQ(swatch.width, 256);
  EXPECT_EQ(swatch.pixels[17 * 256 + 33], 16 + 2);  // cell (2, 1) is entry 18
}

// A sprite saved by an editor at fewer bits a pixel keeps its indices: odd widths leave part of
// each row's last byte unused.
TEST(Import, AnyBitDepthGivesTheSameIndices) {
  const int width = 13, height = 3;
  for (int depth : {1, 2, 4, 8}) {
    SCOPED_TRACE(testing::Message() << depth << " bits");
    std::vector<std::uint8_t> pixels(width * height);
    for (int i = 0; i < width * height; ++i)
      pixels[i] = static_cast<std::uint8_t>((i * 7 + i / width) % (1 << depth));
    const fs::path dir = qbtest::TempDir();
    remixtest::WritePackedPng(dir / "logo.png", width, height, depth, pixels);
    const auto r = Assets({"import", (dir / "logo.png").string(), (dir / "mirran.005").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::uint8_t> expected = remixtest::SpriteFile(width, height, 0);
    std::copy(pixels.begin(), pixels.end(), expected.begin() + 4);
    EXPECT_EQ(qbtest::ReadFile(dir / "mirran.005"), expected);
  }
}

}  // namespace
