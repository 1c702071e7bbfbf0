// The host's fast paths against the plain ways they replace: colour words and 32-bit frames
// against the 6-to-8-bit formula pixel by pixel, the text renderers against vga::RenderText,
// frames taken in place against snapshots, hash lines against printf, and PNGs written by a pool
// of workers against those of one.
#include <gtest/gtest.h>

#include <png.h>

#include <cinttypes>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host/error/host_error.h"
#include "host/frame/convert.h"
#include "host/frame/frame_hash.h"
#include "host/output/fanout.h"
#include "host/output/hash_output.h"
#include "host/output/png_output.h"
#include "support/demo_fixture.h"

namespace {

std::uint32_t plain_word(const std::uint8_t* dac, int index) {
  const auto expand = [](std::uint8_t c) { return std::uint32_t((c << 2) | (c >> 4)); };
  return 0xFF000000u | expand(dac[3 * index]) << 16 | expand(dac[3 * index + 1]) << 8 |
         expand(dac[3 * index + 2]);
}

vga::Frame random_graphics(std::uint32_t seed) {
  std::mt19937 random(seed);
  vga::Frame frame;
  frame.number = seed;
  frame.mode = vga::kModeGraphics;
  for (std::uint8_t& p : frame.pixels)
    p = static_cast<std::uint8_t>(random());
  for (std::uint8_t& c : frame.dac)
    c = static_cast<std::uint8_t>(random() & 63);
  return frame;
}

struct TextCase {
  const char* name;
  bool random_cells;
  std::uint8_t cursor_column, cursor_row;
  bool cursor_on;
  std::uint8_t cursor_char;  // 0: leave the cell as it is
};

vga::Frame text_frame(const TextCase& c, std::uint32_t seed) {
  vga::Reset();
  vga::Frame frame;
  vga::Snapshot(frame);
  std::mt19937 random(seed);
  if (c.random_cells) {
    for (std::uint8_t& b : frame.text)
      b = static_cast<std::uint8_t>(random());
  }
  for (std::uint8_t& d : frame.dac)
    d = static_cast<std::uint8_t>(random() & 63);
  frame.cursor_column = c.cursor_column;
  frame.cursor_row = c.cursor_row;
  frame.cursor_on = c.cursor_on;
  if (c.cursor_char != 0)
    frame.text[2 * (c.cursor_row * vga::kTextColumns + c.cursor_column)] = c.cursor_char;
  return frame;
}

TEST(FastPath, ColourWordsExpandEveryComponentAsTheFormula) {
  struct Case {
    std::uint8_t r, g, b;
    std::uint32_t word;
  };
  // The edges 0, 1, 62, 63 give 0, 4, 251, 255, with red, green and blue apart.
  const Case cases[] = {{0, 1, 62, 0xFF0004FB},
                        {63, 0, 1, 0xFFFF0004},
                        {62, 63, 0, 0xFFFBFF00},
                        {1, 62, 63, 0xFF04FBFF}};
  for (const Case& c : cases) {
    Palette dac{};
    SetEntry(dac, 200, c.r, c.g, c.b);
    host::ColourWords words;
    host::BuildColourWords(dac.data(), words);
    EXPECT_EQ(words[200], c.word) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  // And every entry of a table whose entries all differ.
  const Palette distinct = qbtest::DistinctPalette();
  host::ColourWords words;
  host::BuildColourWords(distinct.data(), words);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(words[i], plain_word(distinct.data(), i)) << "entry " << i;
}

TEST(FastPath, ConvertGivesThePlainLookUpOfEveryPixel) {
  struct Case {
    std::uint32_t seed;
    std::size_t count;  // pixels converted from the start of the frame
    int pitch_words;    // > 0: ConvertRows of 320-pixel rows this far apart
  };
  const Case cases[] = {{1, 64000, 0}, {2, 13, 0}, {3, 7, 0}, {4, 0, 0}, {5, 64000, 328}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    const vga::Frame frame = random_graphics(c.seed);
    host::ColourWords words;
    host::BuildColourWords(frame.dac.data(), words);
    constexpr std::uint32_t kUntouched = 0x12345678;
    if (c.pitch_words == 0) {
      std::vector<std::uint32_t> out(c.count + 1, kUntouched);
      host::ConvertIndices(frame.pixels.data(), c.count, words, out.data());
      for (std::size_t i = 0; i < c.count; ++i)
        ASSERT_EQ(out[i], plain_word(frame.dac.data(), frame.pixels[i])) << "pixel " << i;
      EXPECT_EQ(out[c.count], kUntouched);
      continue;
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.pitch_words) * 200, kUntouched);
    host::ConvertRows(frame.pixels.data(), 320, 200, words, out.data(), 4 * c.pitch_words);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < c.pitch_words; ++x) {
        const std::uint32_t want =
            x < 320 ? plain_word(frame.dac.data(), frame.pixels[y * 320 + x]) : kUntouched;
        ASSERT_EQ(out[y * c.pitch_words + x], want) << x << "," << y;
      }
    }
  }
}

TEST(FastPath, TextFramesDrawAsRenderTextDrawsThem) {
  const TextCase cases[] = {
      {"prompt, cursor off", false, 0, 15, false, 0},
      {"prompt, cursor on", false, 0, 15, true, 0},
      {"random cells, cursor top left", true, 0, 0, true, 0},
      {"random cells, cursor bottom right", true, 79, 24, true, 0},
      {"cursor on a line-drawing character", true, 40, 12, true, 0xC4},
      {"cursor on a character of glyph bit 0", true, 3, 3, true, 0xDB},
      {"random cells, cursor off", true, 10, 10, false, 0},
  };
  constexpr int kPitchWords = vga::kTextWidth + 5;
  std::uint32_t seed = 100;
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const vga::Frame frame = text_frame(c, ++seed);
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(vga::kTextWidth) * vga::kTextHeight);
    vga::RenderText(frame, plain.data());
    std::vector<std::uint8_t> fast(plain.size(), 0xEE);
    host::RenderTextIndices(vga::ViewOf(frame), fast.data());
    ASSERT_EQ(fast, plain);

    std::vector<std::uint32_t> words(static_cast<std::size_t>(kPitchWords) * vga::kTextHeight, 7);
    host::ConvertFrame(vga::ViewOf(frame), words.data(), 4 * kPitchWords);
    for (int y = 0; y < vga::kTextHeight; ++y) {
      for (int x = 0; x < vga::kTextWidth; ++x) {
        ASSERT_EQ(words[y * kPitchWords + x],
                  plain_word(frame.dac.data(), plain[y * vga::kTextWidth + x]))
            << x << "," << y;
      }
      ASSERT_EQ(words[y * kPitchWords + vga::kTextWidth], 7u) << "row " << y;
    }
  }
}

// Keeps the hash of every frame it is shown, taking frames in place or as copies.
class HashKeeper : public vga::Backend {
 public:
  explicit HashKeeper(bool views) : views_(views) {}
  void Show(const vga::Frame& frame) override { hashes.push_back(host::FrameHash(frame)); }
  bool TakesViews() const override { return views_; }
  void ShowView(const vga::FrameView& frame) override { hashes.push_back(host::FrameHash(frame)); }
  std::vector<std::uint64_t> hashes;

 private:
  bool views_;
};

TEST(FastPath, FramesTakenInPlaceAreTheSnapshots) {
  struct Case {
    const char* name;
    std::uint8_t mode;
  };
  // 40 retraces: the text cursor blinks off and on again.
  const Case cases[] = {{"text", vga::kModeText}, {"graphics", vga::kModeGraphics}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vga::Reset();
    if (c.mode == vga::kModeGraphics) vga::SetMode(vga::kModeGraphics);
    HashKeeper in_place(true), copied(false);
    host::Fanout fanout;
    fanout.Add(&in_place);
    fanout.Add(&copied);
    vga::Attach(nullptr, &fanout);
    std::vector<std::uint64_t> snapshots;
    std::mt19937 random(7);
    for (int n = 0; n < 40; ++n) {
      vga::GraphicsMemory()[random() % vga::kScreenBytes] = static_cast<std::uint8_t>(random());
      vga::TextMemory()[random() % vga::kTextBytes] = static_cast<std::uint8_t>(random());
      vga::Out(vga::kDacWriteIndex, static_cast<std::uint8_t>(n));
      vga::Out(vga::kDacData, static_cast<std::uint8_t>(random()));
      vga::Frame frame;
      vga::Snapshot(frame);
      snapshots.push_back(host::FrameHash(frame));
      vga::WaitForRetrace();
    }
    vga::Attach(nullptr, nullptr);
    EXPECT_EQ(in_place.hashes, snapshots);
    EXPECT_EQ(copied.hashes, snapshots);
    EXPECT_EQ(fanout.frames(), 40u);
  }
}

TEST(FastPath, HashLinesReadAsPrintfWritesThem) {
  const std::uint64_t numbers[] = {1, 9, 10, 25481, 1000000, UINT64_MAX};
  const auto dir = qbtest::TempDir();
  const std::string path = (dir / "hashes").string();
  std::string expected;
  {
    host::HashOutput out(path, {});
    std::uint32_t seed = 0;
    for (const std::uint64_t n : numbers) {
      vga::Frame frame = random_graphics(++seed);
      if (seed % 2 == 0) frame.mode = vga::kModeText;
      frame.number = n;
      out.Show(frame);
      char line[64];
      std::snprintf(line, sizeof line, "%" PRIu64 " %s %016" PRIx64 "\n", n,
                    host::ModeName(frame.mode), host::FrameHash(frame));
      expected += line;
    }
    out.Finish();
  }
  std::ifstream in(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, expected);
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> rgb;
};

Decoded decode_png(const std::filesystem::path& path) {
  Decoded d;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return d;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    d.width = static_cast<int>(png_get_image_width(png, info));
    d.height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count; ++i)
      d.rgb.insert(d.rgb.end(), {colours[i].red, colours[i].green, colours[i].blue});
    d.pixels.resize(static_cast<std::size_t>(d.width) * d.height);
    for (int y = 0; y < d.height; ++y)
      png_read_row(png, d.pixels.data() + static_cast<std::size_t>(y) * d.width, nullptr);
    png_read_end(png, nullptr);
  } else {
    d = Decoded{};
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return d;
}

// Frames as the demo makes them: text, new pictures, and runs that keep the rows above the
// message strip while the strip and the colours change.
std::vector<vga::Frame> demo_like_frames() {
  std::vector<vga::Frame> frames;
  frames.push_back(text_frame({"prompt", false, 0, 15, true, 0}, 1));
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    vga::Frame frame = random_graphics(seed);
    for (int k = 0; k < 8; ++k) {
      frame.pixels[vga::kScreenBytes - 1 - k * 97] = static_cast<std::uint8_t>(k);
      frame.dac[3 * k] = static_cast<std::uint8_t>((frame.dac[3 * k] + 1) & 63);
      frames.push_back(frame);
    }
  }
  frames.push_back(frames[2]);  // a top seen long before
  for (std::size_t i = 0; i < frames.size(); ++i)
    frames[i].number = i + 1;
  return frames;
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FastPath, ParallelPngRunWritesTheSameFilesAsOneWriter) {
  const std::vector<vga::Frame> frames = demo_like_frames();
  const auto serial = qbtest::TempDir(), parallel = qbtest::TempDir();
  {
    host::PngOutput out(serial.string(), {}, 1);
    for (const vga::Frame& f : frames)
      out.Show(f);
    out.Finish();
  }
  {
    host::PngOutput out(parallel.string(), {}, 4);
    for (const vga::Frame& f : frames)
      out.Show(f);
    out.Finish();
  }
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(serial)) {
    ++files;
    const auto name = entry.path().filename();
    ASSERT_EQ(file_bytes(entry.path()), file_bytes(parallel / name)) << name;
  }
  EXPECT_EQ(files, frames.size());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(parallel), {}),
            static_cast<std::ptrdiff_t>(frames.size()));
  // And what they hold is each frame's indices and colour table.
  for (const vga::Frame& f : frames) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06" PRIu64 ".png", f.number);
    SCOPED_TRACE(name);
    host::IndexedImage image;
    host::ToIndexedImage(f, image);
    const Decoded d = decode_png(parallel / name);
    ASSERT_EQ(d.width, image.width);
    ASSERT_EQ(d.height, image.height);
    EXPECT_TRUE(d.pixels == image.pixels);
    EXPECT_TRUE(std::equal(d.rgb.begin(), d.rgb.end(), image.rgb.begin(), image.rgb.end()));
  }
}

TEST(FastPath, ParallelPngFailureIsAHostErrorNamingTheFile) {
  const auto dir = qbtest::TempDir();
  // A directory where frame 3 should go: its rename fails.
  std::filesystem::create_directory(dir / "frame-000003.png");
  std::string message;
  try {
    host::PngOutput out(dir.string(), {}, 4);
    vga::Frame frame = random_graphics(9);
    for (std::uint64_t n = 1; n <= 30; ++n) {
      frame.number = n;
      out.Show(frame);
    }
    out.Finish();
  } catch (const host::HostError& error) {
    message = error.message;
  }
  EXPECT_NE(message.find("frame-000003.png"), std::string::npos) << message;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

}  // namespace
