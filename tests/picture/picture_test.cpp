// The run-length picture loader: the run edges of the decoder, the palette and the show flag, and
// the 1024-byte reader at the end of the file.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/palette.h"
#include "picture/picture.h"
#include "support/data_dir_fixture.h"
#include "support/demo_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs of colour c over columns from to to - 1 of a row.
Bytes Runs(int from, int to, std::uint8_t c) {
  Bytes b;
  for (int x = from; x < to; x += 63) {
    b = b + Bytes{static_cast<std::uint8_t>(192 + std::min(63, to - x)), c};
  }
  return b;
}

Bytes FillerRows(int rows) {
  Bytes b;
  for (int i = 0; i < rows; ++i)
    b = b + Runs(0, 320, 3);
  return b;
}

// Every component distinct modulo 4 from its neighbours, so a shift or a slip shows.
Bytes FilePalette() {
  Bytes p(768);
  for (int i = 0; i < 768; ++i)
    p[i] = static_cast<std::uint8_t>(i * 5 + 1);
  p[0] = 255;
  p[1] = 4;
  p[2] = 3;
  return p;
}

Palette Shifted(const Bytes& p) {
  Palette shifted;
  for (int i = 0; i < 768; ++i)
    shifted[i] = static_cast<std::uint8_t>(p[i] >> 2);
  return shifted;
}

Bytes PictureFile(const Bytes& stream, std::size_t trailing = 0) {
  Bytes file = Bytes(128, 0x5A) + stream + Bytes{12} + FilePalette();  // the header is never read
  file.resize(file.size() + trailing, 0xEE);
  return file;
}

class PictureTest : public qbtest::DataDirTest {
 protected:
  void Load(const Bytes& file, std::uint8_t show = 0) {
    qbtest::WriteFile(dir / "mirran.000", file);
    LoadPicture("mirran.000", show, memory.data());
  }
  // The page, then a guard that no pixel may reach.
  Bytes memory = Bytes(kPageBytes + 1024, 0xEE);
};

TEST_F(PictureTest, RunsStartAbove192AndStopAtTheEndOfTheRow) {
  struct Span {
    int y, x0, x1, colour;  // columns x0 to x1
  };
  struct Case {
    const char* label;
    int first_row;  // of the bytes below; the rows around them are colour 3
    Bytes bytes;
    int rows;
    std::vector<Span> spans;  // everything else of the page is colour 3
  };
  const Case cases[] = {
      {"192 is a pixel", 0, Bytes{192} + Runs(1, 320, 3), 1, {{0, 0, 0, 192}}},
      {"193 7 is one pixel of 7", 0, Bytes{193, 7} + Runs(1, 320, 3), 1, {{0, 0, 0, 7}}},
      {"255 0 is 63 pixels of 0", 0, Bytes{255, 0} + Runs(63, 320, 3), 1, {{0, 0, 62, 0}}},
      {"a run of 63 from 300 ends the row",
       10,
       Runs(0, 300, 3) + Bytes{255, 9, 192} + Runs(1, 320, 3),
       2,
       {{10, 300, 319, 9}, {11, 0, 0, 192}}},
      {"a run of 63 from 300 on the last row",
       199,
       Runs(0, 300, 3) + Bytes{255, 9},
       1,
       {{199, 300, 319, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::fill(memory.begin(), memory.end(), 0xEE);
    Load(PictureFile(FillerRows(c.first_row) + c.bytes + FillerRows(200 - c.first_row - c.rows)));

    Bytes want(memory.size(), 0xEE);
    std::fill(want.begin(), want.begin() + kPageBytes, 3);
    for (const Span& s : c.spans) {
      std::fill(want.begin() + s.x0 + 320 * s.y, want.begin() + s.x1 + 1 + 320 * s.y, s.colour);
    }
    EXPECT_EQ(memory, want);
    // The palette is read right after the stream, so a slip anywhere in it shows here.
    EXPECT_EQ(PicturePalette, Shifted(FilePalette()));
  }
}

TEST_F(PictureTest, PaletteIsShiftedToSixBitsAndShownOnlyWhenAsked) {
  struct Case {
    std::uint8_t show;
    std::uint64_t retraces;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {255, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "show " << int{c.show});
    Palette before;
    for (int i = 0; i < 768; ++i)
      before[i] = static_cast<std::uint8_t>(i % 61);
    ShowPalette(before);
    PicturePalette = {};
    EXPECT_EQ(RetracesDuring([&] { Load(PictureFile(FillerRows(200)), c.show); }), c.retraces);
    EXPECT_EQ(PicturePalette[0], 63);  // from 255, 4, 3
    EXPECT_EQ(PicturePalette[1], 1);
    EXPECT_EQ(PicturePalette[2], 0);
    EXPECT_EQ(PicturePalette, Shifted(FilePalette()));
    Palette shown;
    ReadPalette(shown);
    EXPECT_EQ(shown, c.show != 0 ? PicturePalette : before);
  }
}

// A stream of exactly `bytes` bytes (2400 to 64000): each row some single pixels of colour 1,
// then runs of colour 2. The page it decodes to goes to page.
Bytes StreamOfLength(std::size_t bytes, Bytes& page) {
  Bytes stream;
  page.assign(kPageBytes, 0);
  std::size_t extra = bytes - 200 * 12;
  for (int y = 0; y < 200; ++y) {
    const std::size_t add = std::min<std::size_t>(extra, 308);
    extra -= add;
    int singles = 0;
    while (singles + 2 * ((320 - singles + 62) / 63) != static_cast<int>(12 + add))
      ++singles;
    stream.insert(stream.end(), static_cast<std::size_t>(singles), 1);
    stream = stream + Runs(singles, 320, 2);
    std::fill(page.begin() + 320 * y, page.begin() + 320 * y + singles, 1);
    std::fill(page.begin() + 320 * y + singles, page.begin() + 320 * y + 320, 2);
  }
  return stream;
}

TEST_F(PictureTest, LastFillTakesWhatRemainsUpToAFullBlock) {
  // The file is 128 + stream + 1 + 768 bytes; fills start at 128 + 1024 k.
  struct Case {
    const char* label;
    std::size_t stream, trailing;
  };
  const Case cases[] = {
      {"file ends with a full block", 8 * 1024 - 769, 0},
      {"one byte in the last block", 8 * 1024 - 768, 0},
      {"one byte short of a full block", 9 * 1024 - 770, 0},
      {"bytes after the palette", 8 * 1024 - 769, 700},
      {"one pixel a byte", 64000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes page;
    const Bytes stream = StreamOfLength(c.stream, page);
    ASSERT_EQ(stream.size(), c.stream);
    Load(PictureFile(stream, c.trailing));
    EXPECT_EQ(Bytes(memory.begin(), memory.begin() + kPageBytes), page);
    EXPECT_EQ(PicturePalette, Shifted(FilePalette()));
  }
}

}  // namespace
