// Frame outputs: indexed PNGs as written, hash lines, and the program's own command line.
#include <gtest/gtest.h>

#include <png.h>

#include "host/frame/frame_hash.h"
#include "host/output/hash_output.h"
#include "host/output/png_output.h"
#include "support/demo_fixture.h"
#include "support/png_file.h"
#include "support/process.h"

namespace {

vga::Frame graphics_frame() {
  vga::Frame frame;
  frame.number = 7;
  frame.mode = vga::kModeGraphics;
  for (int i = 0; i < vga::kScreenBytes; ++i)
    frame.pixels[i] = static_cast<std::uint8_t>(i % 251);
  for (int i = 0; i < 256; ++i) {
    frame.dac[3 * i] = static_cast<std::uint8_t>(i % 64);
    frame.dac[3 * i + 1] = 1;
    frame.dac[3 * i + 2] = 62;
  }
  return frame;
}

TEST(PngOutput, WritesIndexedPixelsWithTheColourTableAsPalette) {
  const auto dir = qbtest::TempDir();
  host::PngOutput out(dir.string(), {7, 7});
  const vga::Frame frame = graphics_frame();
  out.Show(frame);
  const qbtest::PngFile png = qbtest::ReadPng(dir / "frame-000007.png");
  EXPECT_EQ(png.width, 320);
  EXPECT_EQ(png.height, 200);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.bit_depth, 8);
  ASSERT_EQ(png.palette.size(), 3u * 256);
  EXPECT_EQ(png.palette[3 * 63], 255);
  EXPECT_EQ(png.palette[3 * 63 + 1], 4);
  EXPECT_EQ(png.palette[3 * 63 + 2], 251);
  EXPECT_EQ(png.res_x * 5, png.res_y * 6);  // pixels 5 wide to 6 high: 320 x 200 shows 4:3
  EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), frame.pixels.begin()));
  // Only the finished file is left, and frames outside the range are not written.
  vga::Frame other = frame;
  other.number = 8;
  out.Show(other);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"frame-000007.png"});
}

// Bands are kept and used again after bands that end elsewhere in their last byte, so the same
// bands go into the stream at other bit offsets: flat bands, patterned ones, and noise that is
// stored as it is, which must begin on a byte of the stream, in changing orders.
TEST(PngOutput, FramesOfKeptAndNewBandsDecodeToTheirPixels) {
  const auto dir = qbtest::TempDir();
  host::PngOutput out(dir.string(), {});
  std::uint32_t seed = 1;
  const auto fill_rows = [&](vga::Frame& frame, int first, int rows, int kind) {
    for (int i = first * 320; i < (first + rows) * 320; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const std::uint8_t values[] = {
          static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(i % 7),
          static_cast<std::uint8_t>(i / 3 % 5 + kind), static_cast<std::uint8_t>(seed >> 24)};
      frame.pixels[i] = values[kind % 4];
    }
  };
  // Each frame: the kind of each of its bands, rows 0 to 179 in 20s, then the strip's rows 180 to
  // 189 and the rows below it.
  const std::vector<std::vector<int>> frames = {
      {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}, {4, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2},
      {5, 1, 2, 3, 0, 1, 2, 3, 0, 7, 2}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
      {6, 1, 2, 3, 0, 1, 2, 3, 0, 5, 2}, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}};
  std::vector<vga::Frame> shown;
  for (const auto& kinds : frames) {
    vga::Frame frame = graphics_frame();
    frame.number = shown.size() + 1;
    for (std::size_t band = 0; band < kinds.size(); ++band) {
      const int first = static_cast<int>(band) * 20 - (band == 10 ? 10 : 0);
      fill_rows(frame, first, band == 9 || band == 10 ? 10 : 20, kinds[band]);
    }
    out.Show(frame);
    shown.push_back(frame);
  }
  for (const vga::Frame& frame : shown) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", static_cast<int>(frame.number));
    const qbtest::PngFile png = qbtest::ReadPng(dir / name);
    ASSERT_EQ(png.pixels.size(), std::size_t{vga::kScreenBytes}) << name;
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), frame.pixels.begin())) << name;
  }
}

TEST(PngOutput, TextFramesAre720By400) {
  const auto dir = qbtest::TempDir();
  vga::Reset();
  vga::Frame frame;
  vga::Snapshot(frame);
  host::PngOutput out(dir.string(), {});
  out.Show(frame);
  const qbtest::PngFile png = qbtest::ReadPng(dir / "frame-000001.png");
  EXPECT_EQ(png.width, 720);
  EXPECT_EQ(png.height, 400);
}

TEST(HashOutput, OneLinePerFrameInRange) {
  const auto dir = qbtest::TempDir();
  const std::string path = (dir / "hashes").string();
  vga::Frame frame = graphics_frame();
  {
    host::HashOutput out(path, {2, 3});
    for (std::uint64_t n = 1; n <= 4; ++n) {
      frame.number = n;
      frame.pixels[0] = static_cast<std::uint8_t>(n);
      out.Show(frame);
    }
    out.Finish();
  }
  const std::vector<std::string> lines = qbtest::FileLines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 6), "2 13h ");
  EXPECT_EQ(lines[0].size(), 6u + 16u);
  EXPECT_EQ(lines[1].substr(0, 6), "3 13h ");
  EXPECT_NE(lines[0].substr(6), lines[1].substr(6));
}

TEST(HashOutput, HashCoversPixelsAndColourTable) {
  const vga::Frame a = graphics_frame();
  vga::Frame b = a;
  b.pixels[63999] ^= 1;
  vga::Frame c = a;
  c.dac[767] ^= 1;
  EXPECT_NE(host::FrameHash(a), host::FrameHash(b));
  EXPECT_NE(host::FrameHash(a), host::FrameHash(c));
  EXPECT_EQ(host::FrameHash(a), host::FrameHash(graphics_frame()));
}

TEST(Program, HelpVersionAndBadOptions) {
  auto r = qbtest::RunProgram({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--headless"), std::string::npos);
  r = qbtest::RunProgram({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("quentaribol ", 0), 0u);
  r = qbtest::RunProgram({"--nonsense"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "quentaribol: unknown option --nonsense (see quentaribol --help)\n");
}

TEST(Program, HostFaultsEndWithOneLineAndStatusOne) {
  const auto dir = qbtest::TempDir();
  qbtest::WriteFile(dir / "file", {1});
  auto r = qbtest::RunProgram(
      {"--headless", "--data", qbtest::DataDir(), "--png", (dir / "file" / "sub").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  r = qbtest::RunProgram({"--headless", "--data", qbtest::DataDir(), "--hashes", "/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
}

TEST(Program, MissingDataEndsWithTheReport) {
  const auto dir = qbtest::TempDir();
  const auto r = qbtest::RunProgram({"--headless", "--data", dir.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "Runtime error 002 at LoadFont(mirran.004).\n");
}

}  // namespace
