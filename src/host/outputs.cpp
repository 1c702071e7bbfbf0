// PNG files and frame hashes.
#include "host/outputs.h"

#include <png.h>
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <filesystem>

namespace host {

bool WriteIndexedPng(const std::string& path, const IndexedImage& image, std::string& error) {
  const std::string temp = path + ".part";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    std::remove(temp.c_str());
    error = "cannot write " + path;
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = {image.rgb[3 * i], image.rgb[3 * i + 1], image.rgb[3 * i + 2]};
  }
  png_set_PLTE(png, info, colours, 256);
  // 320 x 200 fills a 4:3 screen with pixels 5 wide to 6 high.
  if (image.width == vga::kScreenWidth && image.height == vga::kScreenHeight) {
    png_set_pHYs(png, info, 6, 5, PNG_RESOLUTION_UNKNOWN);
  } else if (image.width == vga::kTextWidth && image.height == vga::kTextHeight) {
    png_set_pHYs(png, info, 27, 20,
                 PNG_RESOLUTION_UNKNOWN);  // 720 x 400 on 4:3: 20 wide to 27 high
  }
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  const bool closed = std::fclose(file) == 0;
  if (!closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::uint64_t FrameHash(const vga::Frame& frame) {
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  if (frame.mode == vga::kModeGraphics) {
    XXH3_64bits_update(&state, frame.pixels.data(), frame.pixels.size());
  } else {
    XXH3_64bits_update(&state, frame.text.data(), frame.text.size());
    const std::uint8_t cursor[3] = {frame.cursor_column, frame.cursor_row,
                                    static_cast<std::uint8_t>(frame.cursor_on)};
    XXH3_64bits_update(&state, cursor, sizeof cursor);
  }
  XXH3_64bits_update(&state, frame.dac.data(), frame.dac.size());
  return XXH3_64bits_digest(&state);
}

PngOutput::PngOutput(std::string dir, FrameRange range) : dir_(std::move(dir)), range_(range) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (!std::filesystem::is_directory(dir_)) {
    throw HostError{"cannot create the directory " + dir_ + " for --png"};
  }
}

void PngOutput::Show(const vga::Frame& frame) {
  if (!range_.contains(frame.number)) return;
  ToIndexedImage(frame, image_);
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06" PRIu64 ".png", frame.number);
  std::string error;
  if (!WriteIndexedPng(dir_ + name, image_, error)) throw HostError{error};
}

HashOutput::HashOutput(const std::string& path, FrameRange range) : path_(path), range_(range) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    throw HostError{"cannot write " + path + ": " + std::strerror(errno)};
  }
}

HashOutput::~HashOutput() {
  if (file_ != nullptr) std::fclose(file_);
}

void HashOutput::Show(const vga::Frame& frame) {
  if (!range_.contains(frame.number)) return;
  if (std::fprintf(file_, "%" PRIu64 " %s %016" PRIx64 "\n", frame.number, ModeName(frame.mode),
                   FrameHash(frame)) < 0) {
    throw HostError{"cannot write " + path_ + ": " + std::strerror(errno)};
  }
}

void HashOutput::Finish() {
  if (file_ == nullptr) return;
  const bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  const int saved = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok || !closed) throw HostError{"cannot write " + path_ + ": " + std::strerror(saved)};
}

void Fanout::Show(const vga::Frame& frame) {
  ++frames_;
  for (vga::Backend* b : backends_)
    b->Show(frame);
}

}  // namespace host
