// Indexed PNG through libpng, from and to memory.
#include "remix/png_indexed.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "formats.h"
#include "host/output/output_file.h"

namespace remix {
namespace {

struct Reader {
  const Bytes* bytes;
  std::size_t at;
  std::string error;
};

void on_error(png_structp png, png_const_charp message) {
  auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
  if (reader != nullptr) reader->error = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

constexpr std::int64_t kMaxPixels = 1 << 20;
constexpr char kStampKey[] = "QUENTARIBOL colours";

void read_from(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (reader->at + count > reader->bytes->size()) png_error(png, "the file ends early");
  std::copy_n(reader->bytes->data() + reader->at, count, out);
  reader->at += count;
}

void write_to(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

void flush_nothing(png_structp) {}

std::string colour_advice(std::size_t colours) {
  if (colours > 256) {
    return "is a true-colour PNG of " + std::to_string(colours) +
           " colours, more than the 256 of an indexed picture: reduce it to 256 colours and save "
           "it as an indexed PNG, its palette in the order the scenes turn (GIMP: Image > Mode > "
           "Indexed, Use custom palette)";
  }
  return "is a true-colour PNG of " + std::to_string(colours) +
         " colours, not an indexed one: save it as an indexed PNG with the palette it was "
         "exported with, in that order (GIMP: Image > Mode > Indexed, Use custom palette)";
}

// The name of the first chunk whose length runs past the end of the file ("" if none): libpng
// reads a chunk other than the pixels whole into memory, allocated as long as its length says
// (up to 2 GB), before it finds the file too short.
std::string chunk_past_the_end(const Bytes& bytes) {
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                               std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    // The 4 bytes of its CRC may be missing: libpng says so itself.
    if (length > bytes.size() - at - 8) {
      std::string name(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
      const bool letters = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      });
      return letters ? name : "?";
    }
    at += 12 + length;
  }
  return "";
}

}  // namespace

std::string PaletteStamp(const std::vector<Rgb>& palette) {
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a, 64 bits
  for (const Rgb& c : palette) {
    for (std::uint8_t byte : {c.r, c.g, c.b})
      hash = (hash ^ byte) * 1099511628211u;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

Bytes EncodePng(const IndexedImage& image) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, on_warning);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, write_to, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> plte;
  for (const Rgb& c : image.palette)
    plte.push_back(png_color{c.r, c.g, c.b});
  png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
  png_byte clear = 0;
  if (image.transparent_zero) png_set_tRNS(png, info, &clear, 1, nullptr);
  std::string key = kStampKey, stamp = image.stamp;
  png_text text{};
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  text.key = key.data();
  text.text = stamp.data();
  text.text_length = stamp.size();
  if (!stamp.empty()) png_set_text(png, info, &text, 1);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string DecodePng(const Bytes& bytes, IndexedImage& image) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return "is not a PNG file";
  if (const std::string name = chunk_past_the_end(bytes); !name.empty())
    return "is not a readable PNG file (chunk " + name + " runs past the end of the file)";
  Reader reader{&bytes, 0, ""};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, on_error, on_warning);
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> data;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "is not a readable PNG file (" + reader.error + ")";
  }
  png_set_read_fn(png, &reader, read_from);
  png_set_user_limits(png, 16384, 16384);
  png_read_info(png, info);
  const auto width = static_cast<int>(png_get_image_width(png, info));
  const auto height = static_cast<int>(png_get_image_height(png, info));
  // No data file holds more than 64000 pixels: a far larger image is refused before it is read.
  if (static_cast<std::int64_t>(width) * height > kMaxPixels) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, far more than the 64000 of any data file";
  }
  const int type = png_get_color_type(png, info);
  if (type == PNG_COLOR_TYPE_PALETTE) {
    png_set_packing(png);
  } else {
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
  }
  png_read_update_info(png, info);
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  data.resize(row_bytes * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows.push_back(data.data() + row_bytes * static_cast<std::size_t>(y));
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);

  std::string result;
  if (type != PNG_COLOR_TYPE_PALETTE) {
    std::unordered_set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < data.size(); i += 3)
      colours.insert(std::uint32_t{data[i]} << 16 | std::uint32_t{data[i + 1]} << 8 | data[i + 2]);
    result = (type & PNG_COLOR_MASK_COLOR) != 0
                 ? colour_advice(colours.size())
                 : "is a greyscale PNG, not an indexed one: save it as an indexed PNG with the "
                   "palette it was exported with, in that order (GIMP: Image > Mode > Indexed)";
  } else {
    png_colorp plte = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &plte, &count);
    image.palette.clear();
    for (int i = 0; i < count; ++i)
      image.palette.push_back(Rgb{plte[i].red, plte[i].green, plte[i].blue});
    png_bytep alpha = nullptr;
    int alphas = 0;
    image.transparent_zero =
        png_get_tRNS(png, info, &alpha, &alphas, nullptr) != 0 && alphas > 0 && alpha[0] == 0;
    image.width = width;
    image.height = height;
    image.pixels.assign(data.begin(), data.end());
    png_textp texts = nullptr;
    const int text_count = png_get_text(png, info, &texts, nullptr);
    image.stamp.clear();
    for (int i = 0; i < text_count; ++i) {
      if (std::string(texts[i].key) == kStampKey && texts[i].text != nullptr)
        image.stamp.assign(texts[i].text, texts[i].text_length);
    }
    // A pixel past the palette's end has no colour of its own: imported, it would turn black.
    const int highest = data.empty() ? 0 : *std::max_element(data.begin(), data.end());
    if (highest >= count) {
      result = "its pixels use palette entries up to " + std::to_string(highest) +
               ", but its palette has only " + std::to_string(count) +
               (count == 1 ? " entry" : " entries") +
               ": save it with the whole palette it was exported with";
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

Bytes ReadBytesFile(const std::string& path, bool& ok) {
  return ReadRegularFile(path, ok);
}

bool WriteBytesFile(const std::string& path, const Bytes& bytes, std::string& error) {
  return host::WriteWholeFile(path, bytes.data(), bytes.size(), error);
}

}  // namespace remix
