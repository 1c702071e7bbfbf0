// check on the generated set and on broken ones: each file's verdict is the report the demo's
// own loader gives, and the status and report are what the demo itself stops with when played.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "dataset/check.h"
#include "dataset/data_set.h"
#include "formats.h"
#include "remix_support.h"

namespace {

namespace fs = std::filesystem;
using remixtest::Assets;

TEST(Check, TheGeneratedFilesAreAllOkWithoutWarnings) {
  const auto r = Assets({"check", qbtest::DataDir().string()});
  EXPECT_EQ(r.status, 0);
  std::string expected;
  for (int i = 0; i < dataset::kFileCount; ++i)
    expected += dataset::DataName(i) + ": ok\n";
  EXPECT_EQ(r.out, expected + "all twelve files load; 0 warnings\n");
}

struct Broken {
  const char* what;
  std::function<void(const fs::path&)> spoil;
  // file -> its verdict, for each file that is not ok
  std::vector<std::pair<std::string, std::string>> verdicts;
  int status;  // the error the demo meets first
};

// A set prints as what it is, in the listing of the tests and in their failures.
void PrintTo(const Broken& c, std::ostream* os) {
  *os << c.what;
}

void cut(const fs::path& file, std::size_t size) {
  auto bytes = qbtest::ReadFile(file);
  bytes.resize(size);
  qbtest::WriteFile(file, bytes);
}

const Broken kBroken[] = {
    {"font missing",
     [](const fs::path& d) { fs::remove(d / "mirran.004"); },
     {{"mirran.004", "Runtime error 002 at LoadFont(mirran.004)."}},
     2},
    {"palette a folder",
     [](const fs::path& d) {
       fs::remove(d / "mirran.008");
       fs::create_directory(d / "mirran.008");
     },
     {{"mirran.008", "Runtime error 005 at LoadPalette(mirran.008)."}},
     5},
    {"logo palette short",
     [](const fs::path& d) { cut(d / "mirran.006", 300); },
     {{"mirran.006", "Runtime error 100 at LoadPalette(mirran.006)."}},
     100},
    {"logo of a whole screen",
     [](const fs::path& d) {
       qbtest::WriteFile(d / "mirran.005", remixtest::SpriteFile(320, 200, 1));
     },
     {{"mirran.005", "Runtime error 203 at LoadSprite(mirran.005)."}},
     203},
    {"flash sprite too wide for its place",
     [](const fs::path& d) {
       qbtest::WriteFile(d / "mirran.009", remixtest::SpriteFile(300, 10, 16));
     },
     {{"mirran.009", "Runtime error 201 at DrawSprite."}},
     201},
    {"picture one cut short",
     [](const fs::path& d) { cut(d / "mirran.000", 500); },
     {{"mirran.000", "Runtime error 100 at LoadPicture(mirran.000)."}},
     100},
    {"raw screen a byte short",
     [](const fs::path& d) { cut(d / "mirran.003", 63999); },
     {{"mirran.003", "Runtime error 100 at CrossfadeSetup(mirran.003)."}},
     100},
    {"credits picture missing",
     [](const fs::path& d) { fs::remove(d / "mirran.011"); },
     {{"mirran.011", "Runtime error 002 at LoadPicture(mirran.011)."}},
     2},
    // Two broken files: the status is the one the demo reads first, not the first name.
    {"credits missing and picture two palette short",
     [](const fs::path& d) {
       fs::remove(d / "mirran.011");
       cut(d / "mirran.002", 10);
     },
     {{"mirran.002", "Runtime error 100 at LoadPalette(mirran.002)."},
      {"mirran.011", "Runtime error 002 at LoadPicture(mirran.011)."}},
     100},
    {"picture one missing and the flash sprite too tall",
     [](const fs::path& d) {
       fs::remove(d / "mirran.000");
       qbtest::WriteFile(d / "mirran.010", remixtest::SpriteFile(10, 150, 16));
     },
     {{"mirran.000", "Runtime error 002 at LoadPicture(mirran.000)."},
      {"mirran.010", "Runtime error 201 at DrawSprite."}},
     2},
};

class CheckBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(CheckBroken, EachFileItsReportAndTheStatusTheDemoEndsWith) {
  const Broken& c = GetParam();
  const fs::path dir = qbtest::TempDir();
  qbtest::CopyData(dir);
  c.spoil(dir);
  const auto r = Assets({"check", dir.string()});
  EXPECT_EQ(r.status, c.status) << r.out;
  std::string expected;
  std::string first;
  for (int i = 0; i < dataset::kFileCount; ++i) {
    std::string verdict = "ok";
    for (const auto& [name, report] : c.verdicts) {
      if (name == dataset::DataName(i)) verdict = report;
    }
    expected += dataset::DataName(i) + ": " + verdict + "\n";
  }
  // The last line names the report the demo stops with; playing the set gives the same.
  const auto played =
      qbtest::Run(qbtest::Command({QB_PROGRAM, "--data", dir.string(), "--headless"}));
  EXPECT_EQ(played.status, c.status) << played.out;
  // Warnings, which some broken files have as well, are not the point here.
  std::string verdicts;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  warning: ", 0) != 0) verdicts += line + "\n";
  EXPECT_EQ(verdicts, expected + "the demo would stop with: " + played.out) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Sets, CheckBroken, ::testing::ValuesIn(kBroken), [](const auto& p) {
  std::string name = p.param.what;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

struct Warned {
  const char* what;
  int index;
  std::function<void(const fs::path&)> spoil;
  const char* warning;
};

void PrintTo(const Warned& c, std::ostream* os) {
  *os << c.what;
}

void poke(const fs::path& file, std::size_t at, std::uint8_t value) {
  auto bytes = qbtest::ReadFile(file);
  bytes[at] = value;
  qbtest::WriteFile(file, bytes);
}

// Picture one with one pixel painted in the strip rows, its entry 0 grey; the last look of the
// crossfade without the ramp.
void repaint_picture_one(const fs::path& d, bool strip_pixel, bool grey_background) {
  const fs::path art = qbtest::TempDir();
  ASSERT_EQ(Assets({"export", d.string(), art.string()}).status, 0);
  remix::IndexedImage image = remixtest::ReadPng(art / "mirran.000.png");
  if (strip_pixel) image.pixels[185 * 320 + 7] = 50;
  if (grey_background) image.palette[0] = remix::Rgb{130, 130, 130};
  remixtest::WritePng(art / "mirran.000.png", image);
  ASSERT_EQ(
      Assets({"import", (art / "mirran.000.png").string(), (d / "mirran.000").string()}).status, 0);
}

// A flash sprite of 20 x 10 in the flash colours, its first row in entry `first_row`.
std::vector<std::uint8_t> sprite_with(std::uint8_t first_row) {
  auto bytes = remixtest::SpriteFile(20, 10, 16);
  std::fill_n(bytes.begin() + 4, 20, first_row);
  return bytes;
}

const Warned kWarned[] = {
    {"strip pixel", 0, [](const fs::path& d) { repaint_picture_one(d, true, false); },
     "1 pixel not 0 in rows 180 to 199, which the set-up clears for the message strip"},
    {"grey strip background", 0, [](const fs::path& d) { repaint_picture_one(d, false, true); },
     "entry 0 is not black: it is the message strip's background under the picture"},
    {"raw screen under the strip", 3,
     [](const fs::path& d) { poke(d / "mirran.003", 185 * 320 + 3, 40); },
     "1 pixel not 0 under the message strip (rows 180 to 191, columns 0 to 318)"},
    {"logo background", 6, [](const fs::path& d) { poke(d / "mirran.006", 2, 20); },
     "entry 0 is not black: it is the whole background of the logo and the lines"},
    {"look without the ramp", 8, [](const fs::path& d) { poke(d / "mirran.008", 3, 0); },
     "entries 0 to 10 differ from the crossfade's red ramp, which replaces them"},
    {"palette over 6 bits", 2, [](const fs::path& d) { poke(d / "mirran.002", 700, 64); },
     "1 component above 63: the colour table keeps only 6 bits of each"},
    {"flash sprite in noise colours", 9,
     [](const fs::path& d) { qbtest::WriteFile(d / "mirran.009", sprite_with(3)); },
     "20 pixels in entries 1 to 15, the grey noise that turns every tick"},
    {"flash sprite in black colours", 10,
     [](const fs::path& d) { qbtest::WriteFile(d / "mirran.010", sprite_with(90)); },
     "20 pixels in entries 41 to 255, black in the static scenes"},
    {"flash sprite in fixed colours only", 9,
     [](const fs::path& d) {
       qbtest::WriteFile(d / "mirran.009", remixtest::SpriteFile(20, 10, 33));
     },
     "no pixel in the entries that move, 16 to 31 (fading to the flash colours while they turn): "
     "nothing of it will move"},
    {"picture one in still colours only", 0,
     [](const fs::path& d) {
       std::vector<std::uint8_t> pixels(64000, 0);
       std::fill_n(pixels.begin(), 180 * 320, 122);
       qbtest::WriteFile(d / "mirran.000", EncodePicture(pixels, dataset::FlashPalette()));
     },
     "no pixel in the entries that move, 1 to 120 (the first band"},
    {"flash sprite larger than what is put back", 9,
     [](const fs::path& d) {
       qbtest::WriteFile(d / "mirran.009", remixtest::SpriteFile(280, 40, 16));
     },
     "larger than the 278 x 42 put back after the flash"},
    {"logo too tall", 5,
     [](const fs::path& d) {
       qbtest::WriteFile(d / "mirran.005", remixtest::SpriteFile(100, 40, 7));
     },
     "the logo is 100 x 40: only 249 x 29 rise cleanly"},
    {"blank letter", 4,
     [](const fs::path& d) {
       auto font = qbtest::ReadFile(d / "mirran.004");
       std::fill_n(font.begin() + 4 + ('A' - 32) * 100, 100, 0);
       qbtest::WriteFile(d / "mirran.004", font);
     },
     "no ink in the glyphs of \"A\", which texts use"},
    {"font cut short", 4, [](const fs::path& d) { cut(d / "mirran.004", 4 + 100 * 50); },
     "shorter than 13604 bytes: the glyphs from code 82 on are blank"},
    {"credits without lightning", 11,
     [](const fs::path& d) {
       const fs::path art = qbtest::TempDir();
       ASSERT_EQ(Assets({"export", d.string(), art.string()}).status, 0);
       remix::IndexedImage image = remixtest::ReadPng(art / "mirran.011.png");
       for (auto& px : image.pixels)
         if (px >= 201 && px <= 204) px = 1;
       remixtest::WritePng(art / "mirran.011.png", image);
       ASSERT_EQ(Assets({"import", (art / "mirran.011.png").string(), (d / "mirran.011").string()})
                     .status,
                 0);
     },
     "no pixel in entries 201 to 204: the lightning lights nothing but the sky"},
};

class CheckWarns : public qbtest::DemoTest, public ::testing::WithParamInterface<Warned> {};

TEST_P(CheckWarns, TheFileLoadsWithItsWarning) {
  const Warned& c = GetParam();
  const fs::path dir = qbtest::TempDir();
  qbtest::CopyData(dir);
  c.spoil(dir);
  const dataset::SetCheck check = dataset::CheckSet(dir);
  EXPECT_EQ(check.status, 0);
  for (int i = 0; i < dataset::kFileCount; ++i) {
    const auto& file = check.files[i];
    EXPECT_EQ(file.result, "ok") << file.name;
    if (i != c.index) {
      EXPECT_TRUE(file.warnings.empty()) << file.name << ": " << file.warnings[0];
      continue;
    }
    ASSERT_EQ(file.warnings.size(), 1u) << c.what;
    EXPECT_EQ(file.warnings[0].rfind(c.warning, 0), 0u) << file.warnings[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, CheckWarns, ::testing::ValuesIn(kWarned), [](const auto& p) {
  std::string name = p.param.what;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

}  // namespace
