// The whole remix path as a person takes it: picture one exported, repainted in a paint program
// (here an indexed PNG this test writes itself, in the exported palette), imported into a copy
// of the data, checked, and played headless: the frames of scene 5 show the new pixels while
// their colours turn. And picture two's colours changed the way the README tells: in the raw
// palette's .gpl, its other two views deleted.
#include <gtest/gtest.h>

#include <fstream>

#include "remix_support.h"

namespace {

namespace fs = std::filesystem;
using remixtest::Assets;

// Frames in the middle of scene 5, one tick apart (a tick waits two retraces).
constexpr int kFrame = 9000;

// Stripes of entry 1 to 120 (the band that turns down) over the sky band 128 to 253, with a
// still block of entry 122 in the middle: nothing like the generated picture.
std::uint8_t repainted(int x, int y) {
  if (x >= 140 && x < 180 && y >= 70 && y < 110) return 122;
  return static_cast<std::uint8_t>(y < 90 ? 128 + (x + y) % 126 : 1 + x % 120);
}

TEST(Repaint, PictureOneImportedChecksAndPlaysInSceneFive) {
  const fs::path root = qbtest::TempDir();
  const fs::path art = root / "art", data = root / "data", frames = root / "frames";
  fs::create_directories(data);
  qbtest::CopyData(data);
  ASSERT_EQ(Assets({"export", data.string(), art.string()}).status, 0);

  remix::IndexedImage picture = remixtest::ReadPng(art / "mirran.000.png");
  ASSERT_EQ(picture.pixels.size(), 64000u);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x)
      picture.pixels[static_cast<std::size_t>(y) * 320 + x] = y >= 180 ? 0 : repainted(x, y);
  }
  remixtest::WritePng(art / "mirran.000.png", picture);

  const auto imported = Assets({"import", art.string(), data.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const auto checked = Assets({"check", data.string()});
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_NE(checked.out.find("mirran.000: ok\n"), std::string::npos) << checked.out;

  const std::string range = std::to_string(kFrame) + "-" + std::to_string(kFrame + 2);
  const auto played = qbtest::RunProgram(
      {"--headless", "--data", data.string(), "--png", frames.string(), "--range", range});
  ASSERT_EQ(played.status, 0) << played.err;

  auto frame_path = [&](int n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", n);
    return frames / name;
  };
  const remix::IndexedImage first = remixtest::ReadPng(frame_path(kFrame));
  const remix::IndexedImage later = remixtest::ReadPng(frame_path(kFrame + 2));
  ASSERT_EQ(first.width, 320);
  ASSERT_EQ(first.height, 200);
  std::size_t differing = 0;
  // The reveal copies columns 0 to 318; column 319 keeps the black the fade left.
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 319; ++x)
      differing += first.pixels[static_cast<std::size_t>(y) * 320 + x] != repainted(x, y);
  }
  EXPECT_EQ(differing, 0u) << "pixels of the frame that are not the repainted picture";

  // One tick later each band has moved by one entry, the two against each other; the still
  // entry has not moved.
  auto entry = [](const remix::IndexedImage& f, int i) { return f.palette.at(i); };
  const bool sea_down =
      entry(later, 2) == entry(first, 3) && entry(later, 129) == entry(first, 128);
  const bool sea_up = entry(later, 2) == entry(first, 1) && entry(later, 129) == entry(first, 130);
  EXPECT_TRUE(sea_down || sea_up);
  EXPECT_NE(entry(later, 2), entry(first, 2));
  EXPECT_EQ(entry(later, 122), entry(first, 122));
}

TEST(Repaint, PictureTwosRawPaletteEditedAsItsGplImports) {
  const fs::path root = qbtest::TempDir();
  const fs::path art = root / "art", data = root / "data";
  ASSERT_EQ(Assets({"export", qbtest::DataDir().string(), art.string()}).status, 0);
  // Entry 7 made magenta in a text editor; mirran.001.png stays as exported.
  std::string gpl = qbtest::FileText(art / "mirran.002.gpl");
  const std::size_t at = gpl.find("\tentry 7\n");
  ASSERT_NE(at, std::string::npos);
  const std::size_t line = gpl.rfind('\n', at) + 1;
  gpl.replace(line, at - line, "255   0 255");
  std::ofstream(art / "mirran.002.gpl") << gpl;
  fs::remove(art / "mirran.002.pal");
  fs::remove(art / "mirran.002.png");

  const auto imported = Assets({"import", art.string(), data.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const auto palette = qbtest::ReadFile(data / "mirran.002");
  EXPECT_EQ(std::vector<std::uint8_t>(palette.begin() + 21, palette.begin() + 24),
            (std::vector<std::uint8_t>{63, 0, 63}));
  EXPECT_EQ(qbtest::ReadFile(data / "mirran.001"),
            qbtest::ReadFile(qbtest::DataDir() / "mirran.001"));
  EXPECT_EQ(Assets({"check", data.string()}).status, 0);
}

}  // namespace
