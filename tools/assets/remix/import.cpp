// Import of pictures, the raw screen, sprites, the glyph sheet and palettes.
#include "remix/import.h"

#include <algorithm>

#include "dataset/data_set.h"
#include "formats.h"
#include "host/output/output_file.h"
#include "remix/export.h"
#include "remix/glyph_sheet.h"
#include "remix/palette_files.h"
#include "remix/png_indexed.h"

namespace remix {
namespace {

constexpr std::size_t kMaxBlock = 64000;

std::string size_text(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// 256 entries into a 6-bit palette, exact or (with round) rounded.
std::string six_bit(const std::vector<Rgb>& entries, bool round, Palette6& palette) {
  const SixBit six = ToSixBit(entries);
  if (six.inexact_entries > 0 && !round) return InexactMessage(six);
  palette = six.palette;
  return "";
}

std::string from_palette_file(const std::string& ext, const Bytes& bytes, const IndexedImage* png,
                              bool round, Bytes& data) {
  std::vector<Rgb> entries;
  std::string error;
  const std::string text(bytes.begin(), bytes.end());
  if (ext == ".gpl") {
    error = ParseGpl(text, entries);
  } else if (ext == ".pal") {
    error = ParseJasc(text, entries);
  } else {
    entries = png->palette;
  }
  if (!error.empty()) return error;
  if (entries.size() != 256) {
    return "has " + std::to_string(entries.size()) +
           " entries; a raw palette has exactly 256, in the order the scenes turn them";
  }
  Palette6 palette{};
  error = six_bit(entries, round, palette);
  if (error.empty()) data = EncodePalette(palette);
  return error;
}

// Entries from first on in which the PNG's colours (as 6-bit, rounded) differ from palette.
int differing_entries(const IndexedImage& png, const Palette6& palette, int first) {
  const Palette6 colours = ToSixBit(png.palette).palette;
  int n = 0;
  for (int i = first; i < static_cast<int>(png.palette.size()); ++i) {
    n += std::equal(colours.begin() + 3 * i, colours.begin() + 3 * i + 3, palette.begin() + 3 * i)
             ? 0
             : 1;
  }
  return n;
}

// Empty when the PNG is in one of the palettes its file is shown with, or none is known.
std::string shown_colours(const IndexedImage& png, int index, const KnownPalettes& known) {
  const std::vector<int> shown = dataset::ShownWith(index);
  if (shown[0] == dataset::kOwnColours) return "";
  // Colours left as export wrote them are no one's paint: the palette they are shown in decides,
  // edited or not.
  if (!png.stamp.empty() && png.stamp == PaletteStamp(png.palette)) return "";
  const int first = dataset::FirstShownEntry(index);
  int fewest = 256;
  std::string names;
  for (int p : shown) {
    Palette6 palette{};
    if (p == dataset::kFixedColours) {
      palette = dataset::FlashPalette();
    } else if (p < static_cast<int>(known.size()) && known[p].size() == palette.size()) {
      std::copy(known[p].begin(), known[p].end(), palette.begin());
      names += (names.empty() ? "" : " or ") + dataset::DataName(p) + "'s";
    } else {
      continue;
    }
    fewest = std::min(fewest, differing_entries(png, palette, first));
    if (fewest == 0) return "";
  }
  if (fewest == 256) return "";  // no palette known to compare with
  const std::string count = std::to_string(fewest) + (fewest == 1 ? " entry" : " entries");
  if (shown[0] == dataset::kFixedColours) {
    return "its colours differ in " + count + " from the static screen's fixed colours, which " +
           dataset::DataName(index) + " is shown in: paint it in the palette it was exported with";
  }
  return "its colours differ in " + count + " from " + names + ", which " +
         dataset::DataName(index) +
         " is shown in, so its own are not kept: put the new colours into " +
         dataset::DataName(shown[0]) + " (import this PNG as " + dataset::DataName(shown[0]) +
         " too), or paint in the exported palette";
}

std::string from_png(const IndexedImage& png, int index, bool round, const KnownPalettes& known,
                     Bytes& data) {
  const std::string name = dataset::DataName(index);
  switch (dataset::KindOf(index)) {
    case dataset::Kind::Picture:
    case dataset::Kind::RawScreen: {
      if (png.width != 320 || png.height != 200) {
        return "is " + size_text(png.width, png.height) + " pixels; " + name +
               " is a 320 x 200 picture";
      }
      if (std::string error = shown_colours(png, index, known); !error.empty()) return error;
      if (dataset::KindOf(index) == dataset::Kind::RawScreen) {
        data = png.pixels;
        return "";
      }
      // Picture two is shown in mirran.002's colours; its own palette reaches the colour table
      // only for the one frame before those replace it, so it stays black.
      Palette6 palette{};
      if (index != 1) {
        const std::string error = six_bit(png.palette, round, palette);
        if (!error.empty()) return error;
      }
      data = EncodePicture(png.pixels, palette);
      return "";
    }
    case dataset::Kind::Sprite: {
      const std::size_t bytes = static_cast<std::size_t>(png.width) * png.height + 4;
      if (bytes > kMaxBlock) {
        return "is " + size_text(png.width, png.height) + " pixels: as a sprite that is " +
               std::to_string(bytes) +
               " bytes (width x height + 4), over the 64000 of one heap block";
      }
      if (std::string error = shown_colours(png, index, known); !error.empty()) return error;
      data = EncodeSprite(png.width, png.height, png.pixels);
      return "";
    }
    case dataset::Kind::Font: {
      std::vector<std::uint8_t> glyphs;
      const std::string error = ReadGlyphSheet(png, glyphs);
      if (error.empty()) data = EncodeFont(glyphs);
      return error;
    }
    case dataset::Kind::RawPalette:
      break;
  }
  return from_palette_file(".png", {}, &png, round, data);
}

}  // namespace

std::string ConvertBytes(const Bytes& bytes, const std::string& ext, int index, bool round,
                         const KnownPalettes& shown, Bytes& data) {
  const dataset::Kind kind = dataset::KindOf(index);
  if (ext == ".gpl" || ext == ".pal") {
    if (kind != dataset::Kind::RawPalette)
      return dataset::DataName(index) + " is not a palette: import it from a .png";
    return from_palette_file(ext, bytes, nullptr, round, data);
  }
  if (ext != ".png") return "is not a .png, .gpl or .pal file";
  IndexedImage png;
  std::string error = DecodePng(bytes, png);
  if (error.empty()) error = from_png(png, index, round, shown, data);
  return error;
}

std::string ConvertFile(const std::filesystem::path& source, int index, bool round,
                        const KnownPalettes& shown, Bytes& data) {
  std::error_code ec;
  bool ok = std::filesystem::is_regular_file(source, ec);
  const Bytes bytes = ok ? ReadBytesFile(source.string(), ok) : Bytes{};
  if (!ok) return source.string() + ": cannot be read";
  const std::string error =
      ConvertBytes(bytes, source.extension().string(), index, round, shown, data);
  return error.empty() ? "" : source.string() + ": " + error;
}

std::vector<std::string> ImportSet(const std::filesystem::path& from,
                                   const std::filesystem::path& dir, bool round) {
  std::vector<std::string> problems;
  std::vector<Bytes> made(dataset::kFileCount);
  // The raw palettes first: the PNGs shown in their colours are compared with them.
  std::vector<int> order;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < dataset::kFileCount; ++i) {
      if ((dataset::KindOf(i) == dataset::Kind::RawPalette) == (pass == 0)) order.push_back(i);
    }
  }
  for (int i : order) {
    std::vector<std::filesystem::path> sources;
    for (const std::string& name : ExportNames(i)) {
      // Anything under the name is a source, a loop of links or an unreadable one too: it is
      // then refused as one that cannot be read.
      std::error_code ec;
      if (std::filesystem::symlink_status(from / name, ec).type() !=
          std::filesystem::file_type::not_found) {
        sources.push_back(from / name);
      }
    }
    if (sources.empty()) {
      problems.push_back((from / ExportNames(i)[0]).string() + ": missing (" +
                         dataset::DataName(i) + " is made from it)");
      continue;
    }
    // Export writes several views of some files; whichever are left must agree.
    std::string error;
    for (std::size_t s = 0; s < sources.size() && error.empty(); ++s) {
      Bytes data;
      error = ConvertFile(sources[s], i, round, made, data);
      if (error.empty() && s > 0 && data != made[i]) {
        error = sources[0].string() + " and " + sources[s].filename().string() +
                " disagree: keep the one you changed and delete the other";
      }
      if (s == 0) made[i] = data;
    }
    if (!error.empty()) problems.push_back(error);
  }
  if (!problems.empty()) return problems;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return {"cannot make the folder " + dir.string() + ": " + ec.message()};
  // All twelve are written before any is renamed into place: a name that can't take its file
  // (a directory, a FIFO, a full disk) leaves the whole set as it was.
  std::vector<host::OutputFile> files(dataset::kFileCount);
  std::string error;
  for (int i = 0; i < dataset::kFileCount; ++i) {
    if (!files[i].Open((dir / dataset::DataName(i)).string(), false, error) ||
        !files[i].Write(made[i].data(), made[i].size(), error)) {
      return {error};
    }
  }
  for (host::OutputFile& file : files) {
    if (!file.Commit(error)) return {error};
  }
  return problems;
}

std::string ImportOne(const std::filesystem::path& source, const std::filesystem::path& data_file,
                      bool round) {
  const int index = dataset::DataIndex(data_file.string());
  if (index < 0) {
    return data_file.string() + ": the name says which data file to make, mirran.000 to mirran.011";
  }
  // The palettes the picture is shown with, as they are in the folder it goes into.
  KnownPalettes known(dataset::kFileCount);
  for (int p : dataset::ShownWith(index)) {
    if (p < 0) continue;
    bool ok = false;
    Bytes bytes = ReadBytesFile((data_file.parent_path() / dataset::DataName(p)).string(), ok);
    if (ok && bytes.size() >= 768) known[p].assign(bytes.begin(), bytes.begin() + 768);
  }
  Bytes data;
  const std::string error = ConvertFile(source, index, round, known, data);
  if (!error.empty()) return error;
  std::error_code ec;
  if (data_file.has_parent_path()) std::filesystem::create_directories(data_file.parent_path(), ec);
  if (ec) return "cannot make the folder " + data_file.parent_path().string() + ": " + ec.message();
  std::string written;
  return WriteBytesFile(data_file.string(), data, written) ? "" : written;
}

}  // namespace remix
