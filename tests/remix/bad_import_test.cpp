// What cannot become a data file is refused with one line and status 1, and nothing is written;
// palette colours that are not 6-bit are imported only with --round, rounded to the nearest.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "dataset/data_set.h"
#include "remix/palette_files.h"
#include "remix_support.h"

namespace {

namespace fs = std::filesystem;
using remixtest::Assets;
using remixtest::Indexed;

struct BadImport {
  const char* what;
  const char* source;  // file name the case writes into a fresh folder
  const char* target;  // data file to make
  std::function<void(const fs::path&)> write;
  const char* line;  // expected on standard error after "quentaribol-assets: PATH: "
};

// A case prints as what it is, in the listing of the tests and in their failures.
void PrintTo(const BadImport& c, std::ostream* os) {
  *os << c.what;
}

remix::IndexedImage with_inexact_entries() {
  remix::IndexedImage image = Indexed(320, 200);
  image.palette[5] = remix::Rgb{21, 20, 20};   // 20 is 6-bit 5, 21 is not: off by 1
  image.palette[9] = remix::Rgb{36, 38, 255};  // 38 is between 36 and 40: off by 2
  return image;
}

const BadImport kCases[] = {
    {"true colour", "sunset.png", "mirran.000",
     [](const fs::path& p) { remixtest::WriteRgbPng(p, 3); },
     "is a true-colour PNG of 3 colours, not an indexed one: save it as an indexed PNG with the "
     "palette it was exported with"},
    {"257 colours", "sunset.png", "mirran.000",
     [](const fs::path& p) { remixtest::WriteRgbPng(p, 257); },
     "is a true-colour PNG of 257 colours, more than the 256 of an indexed picture"},
    {"321 x 200", "sunset.png", "mirran.000",
     [](const fs::path& p) { remixtest::WritePng(p, Indexed(321, 200)); },
     "is 321 x 200 pixels; mirran.000 is a 320 x 200 picture"},
    {"raw screen 320 x 199", "lake.png", "mirran.003",
     [](const fs::path& p) { remixtest::WritePng(p, Indexed(320, 199)); },
     "is 320 x 199 pixels; mirran.003 is a 320 x 200 picture"},
    {"sprite of a whole screen", "flash.png", "mirran.009",
     [](const fs::path& p) { remixtest::WritePng(p, Indexed(320, 200)); },
     "is 320 x 200 pixels: as a sprite that is 64004 bytes (width x height + 4), over the 64000 "
     "of one heap block"},
    {"palette of 255 entries", "sky.gpl", "mirran.002",
     [](const fs::path& p) {
       qbtest::WriteFile(p, {});
       const std::string text = remix::FormatGpl(std::vector<remix::Rgb>(255), "sky");
       qbtest::WriteFile(p, std::vector<std::uint8_t>(text.begin(), text.end()));
     },
     "has 255 entries; a raw palette has exactly 256"},
    {"swatch of 16 entries", "sky.png", "mirran.002",
     [](const fs::path& p) { remixtest::WritePng(p, Indexed(16, 16, 1, 16)); },
     "has 16 entries; a raw palette has exactly 256"},
    {"JASC palette that miscounts", "sky.pal", "mirran.006",
     [](const fs::path& p) {
       std::string text = remix::FormatJasc(std::vector<remix::Rgb>(256));
       text.replace(text.find("256"), 3, "255");
       qbtest::WriteFile(p, std::vector<std::uint8_t>(text.begin(), text.end()));
     },
     "says it has 255 entries but holds 256"},
    {"glyph sheet of the wrong grid", "font.png", "mirran.004",
     [](const fs::path& p) { remixtest::WritePng(p, Indexed(160, 180)); },
     "is 160 x 180 pixels; a glyph sheet is 256 x 180"},
    {"colours that are not 6-bit", "sunset.png", "mirran.011",
     [](const fs::path& p) { remixtest::WritePng(p, with_inexact_entries()); },
     "2 palette entries are not 6-bit colours (a component is off by up to 2 of 255 from the "
     "nearest)"},
    {"picture two in colours of its own", "lake.png", "mirran.001",
     [](const fs::path& p) {
       // Grey against the generated mirran.002 of the folder it goes into.
       fs::create_directories(p.parent_path() / "data");
       fs::copy_file(qbtest::DataDir() / "mirran.002", p.parent_path() / "data" / "mirran.002");
       remixtest::WritePng(p, Indexed(320, 200));
     },
     "its colours differ in 255 entries from mirran.002's, which mirran.001 is shown in, so its "
     "own are not kept: put the new colours into mirran.002 (import this PNG as mirran.002 too), "
     "or paint in the exported palette"},
    {"pixels past the palette's end", "sunset.png", "mirran.000",
     [](const fs::path& p) {
       std::vector<std::uint8_t> pixels(64000, 3);
       pixels[1234] = 255;
       remixtest::WritePackedPng(p, 320, 200, 8, pixels, 16);
     },
     "its pixels use palette entries up to 255, but its palette has only 16 entries"},
    {"flash sprite recoloured", "flash.png", "mirran.010",
     [](const fs::path& p) { remixtest::WritePng(p, Indexed(20, 10, 16, 32)); },
     "its colours differ in 31 entries from the static screen's fixed colours"},
    {"a palette file for a picture", "sunset.gpl", "mirran.000",
     [](const fs::path& p) { qbtest::WriteFile(p, {'G'}); },
     "mirran.000 is not a palette: import it from a .png"},
    // Read as its length says, the chunk would take 1.6 GB before the file is found too short.
    {"a chunk longer than the file", "sunset.png", "mirran.000",
     [](const fs::path& p) {
       remixtest::WritePng(p, Indexed(320, 200));
       std::vector<std::uint8_t> png = qbtest::ReadFile(p);
       const std::uint8_t text[] = {0x60, 0, 0, 0x24, 't', 'E', 'X', 't'};
       png.insert(png.begin() + 33, std::begin(text), std::end(text));  // after the IHDR
       qbtest::WriteFile(p, png);
     },
     "is not a readable PNG file (chunk tEXt runs past the end of the file)"},
    {"not a PNG", "sunset.png", "mirran.000",
     [](const fs::path& p) {
       qbtest::WriteFile(p, {1, 2});
     },
     "is not a PNG file"},
};

class BadImportTest : public ::testing::TestWithParam<BadImport> {};

TEST_P(BadImportTest, OneLineStatusOneAndNothingWritten) {
  const BadImport& c = GetParam();
  const fs::path dir = qbtest::TempDir();
  const fs::path source = dir / c.source;
  c.write(source);
  const auto r = Assets({"import", source.string(), (dir / "data" / c.target).string()});
  EXPECT_EQ(r.status, 1) << c.what;
  const std::string prefix = "quentaribol-assets: " + source.string() + ": ";
  EXPECT_EQ(r.err.rfind(prefix + c.line, 0), 0u) << c.what << "\n" << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(fs::exists(dir / "data" / c.target)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadImportTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) {
                           std::string name = param_info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(Import, RoundOnlyWhenAskedAndToTheNearest) {
  const fs::path dir = qbtest::TempDir();
  remixtest::WritePng(dir / "sunset.png", with_inexact_entries());
  const auto r =
      Assets({"import", (dir / "sunset.png").string(), (dir / "mirran.011").string(), "--round"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto file = qbtest::ReadFile(dir / "mirran.011");
  // The palette is the last 768 bytes, 8-bit: 21 becomes 20 (6-bit 5), 38 becomes 36 or 40 (the
  // two are equally near; the lower is taken), 255 stays.
  const std::size_t pal = file.size() - 768;
  EXPECT_EQ(file[pal + 15], 20);
  EXPECT_EQ(file[pal + 28], 36);
  EXPECT_EQ(file[pal + 29], 255);
}

TEST(Import, TheFolderRefusesViewsThatDisagreeAndMissingFiles) {
  const fs::path art = qbtest::TempDir() / "art";
  ASSERT_EQ(Assets({"export", qbtest::DataDir().string(), art.string()}).status, 0);
  // One look of the raw screen repainted, the other left as exported; a sprite dropped; picture
  // two recoloured: nothing is written.
  remix::IndexedImage look = remixtest::ReadPng(art / "mirran.003.png");
  look.pixels[100] ^= 1;
  remixtest::WritePng(art / "mirran.003.png", look);
  fs::remove(art / "mirran.005.png");
  // Picture two given a colour of its own, which mirran.002 does not have.
  remix::IndexedImage two = remixtest::ReadPng(art / "mirran.001.png");
  two.palette[7] = remix::Rgb{0, 0, 0};
  remixtest::WritePng(art / "mirran.001.png", two);
  const fs::path dir = qbtest::TempDir() / "data";
  const auto r = Assets({"import", art.string(), dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("mirran.003.png and mirran.003.008.png disagree: keep the one you changed "
                       "and delete the other\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("mirran.005.png: missing (mirran.005 is made from it)\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("mirran.001.png: its colours differ in 1 entry from mirran.002's"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(dir / "mirran.000"));
  // With the other look gone the repainted one is taken.
  fs::remove(art / "mirran.003.008.png");
  fs::copy_file(art / "mirran.003.png", art / "spare.png");
  ASSERT_EQ(Assets({"import", (art / "spare.png").string(), (dir / "mirran.003").string()}).status,
            0);
  EXPECT_EQ(qbtest::ReadFile(dir / "mirran.003").size(), 64000u);
}

// Where a file can't be made or read (a loop of links, a FIFO in place of a file or a folder),
// each command says so in one line with the reason and status 1, never aborts and never waits on
// a FIFO; an import that fails leaves the folder it writes into as it was.
TEST(Assets, PlacesThatHoldNoFileAreOneLineAndNeverWaitedOn) {
  const fs::path dir = qbtest::TempDir();
  const fs::path art = dir / "art";
  ASSERT_EQ(Assets({"export", qbtest::DataDir().string(), art.string()}).status, 0);
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  ::mkfifo((dir / "fifo").c_str(), 0644);
  // A data folder whose mirran.002 (picture two's colours) is a FIFO, and an art folder with a loop
  // for a picture.
  fs::create_directory(dir / "data");
  for (int i = 0; i < 12; ++i)
    std::ofstream(dir / "data" / dataset::DataName(i)) << "old";
  fs::remove(dir / "data" / "mirran.002");
  ::mkfifo((dir / "data" / "mirran.002").c_str(), 0644);
  fs::create_directory(dir / "looped");
  for (const auto& entry : fs::directory_iterator(art))
    fs::copy_file(entry.path(), dir / "looped" / entry.path().filename());
  fs::remove(dir / "looped" / "mirran.000.png");
  fs::create_symlink("../loop-a", dir / "looped" / "mirran.000.png");
  const std::string d = dir.string() + "/";
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;  // on the one line of standard error; empty: nothing said
  } cases[] = {
      {{"write", d + "loop-a/x"}, 1, "Too many levels of symbolic links"},
      {{"export", qbtest::DataDir().string(), d + "loop-a/x"}, 1, "Too many levels"},
      {{"import", art.string(), d + "loop-a/y"}, 1, "Too many levels"},
      {{"import", (art / "mirran.003.png").string(), d + "loop-a/mirran.003"}, 1, "Too many"},
      {{"import", d + "looped", d + "out"}, 1, "mirran.000.png: cannot be read"},
      {{"import", art.string(), d + "data"}, 1, "mirran.002: it is a FIFO, not a file"},
      {{"preview", d + "fifo", "--png", d + "x.png"}, 1, "cannot read"},
      {{"preview", (qbtest::DataDir() / "mirran.005").string(), "--palette", d + "fifo", "--png",
        d + "x.png"},
       1,
       "shorter than 768 bytes"},
      // Picture two is compared with the folder's own palette, here a FIFO: none is read.
      {{"import", (art / "mirran.001.png").string(), d + "data/mirran.001"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), remixtest::AssetsProgram());
    const auto r =
        qbtest::WaitAtMost(qbtest::Start(qbtest::Command(args)), std::chrono::seconds(60));
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.says[0] != '\0') {
      EXPECT_EQ(r.err.rfind("quentaribol-assets: ", 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
  }
  // The failed import replaced none of the folder's files.
  EXPECT_EQ(qbtest::FileText(dir / "data" / "mirran.000"), "old");
  EXPECT_EQ(fs::status(dir / "data" / "mirran.002").type(), fs::file_type::fifo);
  EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(Assets, HelpVersionAndBadCommands) {
  EXPECT_EQ(Assets({"--help"}).status, 0);
  EXPECT_NE(Assets({"--help"}).out.find("import OUT DIR"), std::string::npos);
  const auto v = Assets({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("quentaribol-assets ", 0), 0u);
  for (const std::vector<std::string>& bad : {std::vector<std::string>{},
                                              {"remix"},
                                              {"export", "only-one"},
                                              {"import", "a", "b", "--fast"},
                                              {"check"}}) {
    const auto r = Assets(bad);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("usage: quentaribol-assets"), std::string::npos) << r.err;
  }
}

}  // namespace
