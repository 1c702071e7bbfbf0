// The host's work on one frame: 32-bit conversion (against a plain copy of the same 256000
// bytes, the floor any conversion pays to write its output), the text renderer, hashing (XXH3,
// with FNV-1a as a reference), the adapter's snapshot, the indexed PNG writer, the video's
// pictures, and the window's scaling on the processor against the plainest scale of the frame.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "host/frame/convert.h"
#include "host/frame/frame_hash.h"
#include "host/frame/frame_image.h"
#include "host/frame/sharp_scaler.h"
#include "host/output/png_writer.h"
#include "host/video/video_picture.h"
#include "support/frames.h"

namespace {

constexpr std::size_t kFrameWords = vga::kScreenBytes;
constexpr std::size_t kFrameBytes32 = 4 * kFrameWords;

void BM_Memcpy256K(benchmark::State& state) {
  std::vector<std::uint8_t> from(kFrameBytes32, 1), to(kFrameBytes32);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes32);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes32));
}
BENCHMARK(BM_Memcpy256K);

// A graphics frame to 32-bit colour: the table rebuilt from the colour table, then the pixels.
void BM_ConvertFrame(benchmark::State& state) {
  const vga::Frame frame = qbtest::RandomGraphics(1);
  std::vector<std::uint32_t> out(kFrameWords);
  host::ColourWords words;
  for (auto _ : state) {
    host::BuildColourWords(frame.dac.data(), words);
    host::ConvertIndices(frame.pixels.data(), kFrameWords, words, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertFrame);

// The one-index-a-step loop, as a reference for the converter.
void BM_ConvertFrameSimpleLoop(benchmark::State& state) {
  const vga::Frame frame = qbtest::RandomGraphics(1);
  std::vector<std::uint32_t> out(kFrameWords);
  host::ColourWords words;
  for (auto _ : state) {
    host::BuildColourWords(frame.dac.data(), words);
    for (std::size_t i = 0; i < kFrameWords; ++i)
      out[i] = words[frame.pixels[i]];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertFrameSimpleLoop);

__attribute__((target("avx2"))) void convert_gather(const std::uint8_t* in, std::size_t count,
                                                    const std::uint32_t* table,
                                                    std::uint32_t* out) {
  for (std::size_t i = 0; i + 8 <= count; i += 8) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
    const __m256i index = _mm256_cvtepu8_epi32(bytes);
    const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), words);
  }
}

// AVX2 gathers of eight words, to show they do not beat the scalar loop.
void BM_ConvertFrameGatherAvx2(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx2")) {
    state.SkipWithError("no AVX2");
    return;
  }
  const vga::Frame frame = qbtest::RandomGraphics(1);
  std::vector<std::uint32_t> out(kFrameWords);
  host::ColourWords words;
  for (auto _ : state) {
    host::BuildColourWords(frame.dac.data(), words);
    convert_gather(frame.pixels.data(), kFrameWords, words.data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertFrameGatherAvx2);

constexpr std::size_t kTextPixels = static_cast<std::size_t>(vga::kTextWidth) * vga::kTextHeight;

// The text screen as indices: the adapter's plain renderer, then the fast one.
void BM_RenderText(benchmark::State& state) {
  const vga::Frame frame = qbbench::PromptFrame();
  std::vector<std::uint8_t> out(kTextPixels);
  for (auto _ : state) {
    vga::RenderText(frame, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderText);

void BM_RenderTextIndices(benchmark::State& state) {
  const vga::Frame frame = qbbench::PromptFrame();
  std::vector<std::uint8_t> out(kTextPixels);
  for (auto _ : state) {
    host::RenderTextIndices(vga::ViewOf(frame), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderTextIndices);

// A text frame to 32-bit colour: the plain way (render indices, then look them up), then the
// fast one, which draws in colour straight away.
void BM_ConvertTextFramePlain(benchmark::State& state) {
  const vga::Frame frame = qbbench::PromptFrame();
  std::vector<std::uint8_t> indices(kTextPixels);
  std::vector<std::uint32_t> out(kTextPixels);
  host::ColourWords words;
  for (auto _ : state) {
    vga::RenderText(frame, indices.data());
    host::BuildColourWords(frame.dac.data(), words);
    host::ConvertIndices(indices.data(), kTextPixels, words, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertTextFramePlain);

void BM_ConvertTextFrame(benchmark::State& state) {
  const vga::Frame frame = qbbench::PromptFrame();
  std::vector<std::uint32_t> out(kTextPixels);
  for (auto _ : state) {
    host::ConvertFrame(vga::ViewOf(frame), out.data(), 4 * vga::kTextWidth);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertTextFrame);

void BM_FrameHashXxh3(benchmark::State& state) {
  vga::Frame frame = qbbench::PictureFrame();
  for (auto _ : state) {
    benchmark::DoNotOptimize(host::FrameHash(frame));
    ++frame.number;
  }
  state.SetBytesProcessed(state.iterations() * (vga::kScreenBytes + vga::kDacBytes));
}
BENCHMARK(BM_FrameHashXxh3);

std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size, std::uint64_t h) {
  for (std::size_t i = 0; i < size; ++i)
    h = (h ^ data[i]) * 0x100000001B3ull;
  return h;
}

// FNV-1a over the same bytes: the simplest hash, one byte a step.
void BM_FrameHashFnv1a(benchmark::State& state) {
  const vga::Frame frame = qbbench::PictureFrame();
  for (auto _ : state) {
    std::uint64_t h = fnv1a(frame.pixels.data(), frame.pixels.size(), 0xCBF29CE484222325ull);
    benchmark::DoNotOptimize(fnv1a(frame.dac.data(), frame.dac.size(), h));
  }
  state.SetBytesProcessed(state.iterations() * (vga::kScreenBytes + vga::kDacBytes));
}
BENCHMARK(BM_FrameHashFnv1a);

// What every retrace costs the adapter while a back end is attached.
void BM_Snapshot(benchmark::State& state) {
  qbbench::PowerOn();
  vga::SetMode(vga::kModeGraphics);
  vga::Frame frame;
  for (auto _ : state) {
    vga::Snapshot(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  qbbench::PowerOn();
}
BENCHMARK(BM_Snapshot);

// One indexed PNG file, written and renamed: picture one with a new pixel in every band of 20
// rows on every frame (arg 0, everything compressed), picture one again with only the strip
// changed (arg 1, the bands above it compressed once and kept), and the text screen with a new
// pixel in every band (arg 2).
void BM_WritePng(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const vga::Frame frame = which == 2 ? qbbench::PromptFrame() : qbbench::PictureFrame();
  host::IndexedImage image;
  host::ToIndexedImage(frame, image);
  const auto dir = std::filesystem::temp_directory_path() / "qb_bench_png";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "frame.png").string();
  std::string error;
  std::uint8_t n = 0;
  for (auto _ : state) {
    ++n;
    if (which == 1) {
      image.pixels[60000 + n % 4000] ^= 1;
    } else {
      for (int y = 0; y < image.height; y += 20)
        image.pixels[static_cast<std::size_t>(y) * image.width + n % (20 * image.width)] ^= 1;
    }
    if (!host::WriteIndexedPng(path, image, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_WritePng)->ArgName("case")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One picture of a video from picture one: YUV 4:2:0 at --scale N (3, 960 x 720, the default;
// 4, 1280 x 960), as the recorder pipes it to ffmpeg.
void BM_VideoPicture(benchmark::State& state) {
  const vga::Frame frame = qbbench::PictureFrame();
  const auto scale = static_cast<int>(state.range(0));
  host::VideoPicture picture(host::LayoutFor(host::VideoFormat::kMp4, scale, false), false,
                             host::PipeFormat::kYuv420);
  std::vector<std::uint8_t> out(picture.size());
  for (auto _ : state) {
    picture.Render(vga::ViewOf(frame), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_VideoPicture)->ArgName("scale")->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// The window's picture at 960 x 720 from picture one: a colour table of 32-bit pixels taken to
// be built.
constexpr int kWindowW = 960, kWindowH = 720;

std::vector<std::uint32_t> picture_colours(const vga::Frame& frame) {
  std::vector<std::uint32_t> colours(256);
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* c = &frame.dac[static_cast<std::size_t>(3 * i)];
    colours[static_cast<std::size_t>(i)] =
        0xFF000000u | std::uint32_t{host::Expand6To8(c[0])} << 16 |
        std::uint32_t{host::Expand6To8(c[1])} << 8 | host::Expand6To8(c[2]);
  }
  return colours;
}

// The floor of scaling to the window: nearest neighbour, each source row looked up once through
// the table into a row of the window's width and copied to the rows that show it, nothing mixed.
void BM_ScaleFloor(benchmark::State& state) {
  const vga::Frame frame = qbbench::PictureFrame();
  const std::vector<std::uint32_t> colours = picture_colours(frame);
  std::vector<std::uint32_t> row(kWindowW), out(static_cast<std::size_t>(kWindowW) * kWindowH);
  for (auto _ : state) {
    int built = -1;
    for (int i = 0; i < kWindowH; ++i) {
      const int y = i * vga::kScreenHeight / kWindowH;
      if (y != built) {
        const std::uint8_t* line =
            frame.pixels.data() + static_cast<std::size_t>(y) * vga::kScreenWidth;
        for (int j = 0; j < kWindowW; ++j)
          row[static_cast<std::size_t>(j)] = colours[line[j * vga::kScreenWidth / kWindowW]];
        built = y;
      }
      std::memcpy(out.data() + static_cast<std::size_t>(i) * kWindowW, row.data(), 4 * kWindowW);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleFloor)->Unit(benchmark::kMicrosecond);

// The window's own scaling on the processor, sharp, to the same size.
void BM_SharpScale(benchmark::State& state) {
  const vga::Frame frame = qbbench::PictureFrame();
  const std::vector<std::uint32_t> colours = picture_colours(frame);
  host::SharpScaler scaler(vga::kScreenWidth, vga::kScreenHeight, kWindowW, kWindowH);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kWindowW) * kWindowH);
  for (auto _ : state) {
    scaler.Scale(frame.pixels.data(), colours.data(), reinterpret_cast<std::uint8_t*>(out.data()),
                 4 * kWindowW);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SharpScale)->Unit(benchmark::kMicrosecond);

}  // namespace
