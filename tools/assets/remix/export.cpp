// Export of a data set.
#include "remix/export.h"

#include "dataset/data_set.h"
#include "dataset/load.h"
#include "remix/glyph_sheet.h"
#include "remix/palette_files.h"
#include "remix/png_indexed.h"

namespace remix {
namespace {

IndexedImage indexed(const dataset::Loaded& file, int index, const Palette6& palette,
                     bool transparent_zero) {
  const std::vector<Rgb> colours = To8(palette);
  IndexedImage image{file.width, file.height, file.pixels, colours, transparent_zero, ""};
  // A file shown in another's colours is stamped, so that import knows these colours for the
  // export's, not an artist's: when the palette file they come from is edited instead, that
  // file's new colours are taken.
  if (dataset::ShownWith(index)[0] != dataset::kOwnColours) image.stamp = PaletteStamp(colours);
  return image;
}

IndexedImage swatch(const Palette6& palette) {
  IndexedImage image{256, 256, std::vector<std::uint8_t>(256 * 256), To8(palette), false, ""};
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x)
      image.pixels[static_cast<std::size_t>(y) * 256 + x] =
          static_cast<std::uint8_t>((y / 16) * 16 + x / 16);
  }
  return image;
}

Bytes text_bytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// The palette a file with none of its own is shown with, from the set's own palettes where the
// demo takes it from them (black when that palette did not load).
Palette6 shown_palette(const std::vector<dataset::Loaded>& set, int index) {
  switch (index) {
    case 1: {  // picture two is shown in mirran.002's colours, entry 0 black
      Palette6 p = set[2].palette;
      p[0] = p[1] = p[2] = 0;
      return p;
    }
    case 5:
      return set[6].palette;
    case 9:
    case 10:
      return dataset::FlashPalette();
    default:
      return set[index].palette;
  }
}

}  // namespace

std::vector<std::string> ExportNames(int index) {
  const std::string name = dataset::DataName(index);
  switch (dataset::KindOf(index)) {
    case dataset::Kind::RawPalette:
      return {name + ".gpl", name + ".pal", name + ".png"};
    case dataset::Kind::RawScreen:
      return {name + ".png", name + ".008.png"};
    default:
      return {name + ".png"};
  }
}

std::vector<ExportedFile> ExportLoaded(const std::vector<dataset::Loaded>& set,
                                       std::vector<std::string>& problems) {
  std::vector<ExportedFile> outputs;
  for (int i = 0; i < dataset::kFileCount && i < static_cast<int>(set.size()); ++i) {
    const dataset::Loaded& file = set[i];
    const std::string name = dataset::DataName(i);
    if (file.result.status != 0) {
      problems.push_back(name + ": not exported: " + file.result.report);
      continue;
    }
    switch (dataset::KindOf(i)) {
      case dataset::Kind::Picture:
        outputs.push_back(
            {name + ".png", EncodePng(indexed(file, i, shown_palette(set, i), false))});
        if (dataset::ShownWith(i)[0] == dataset::kOwnColours) {
          outputs.push_back({name + kSwatchSuffix, EncodePng(swatch(file.palette))});
        }
        break;
      case dataset::Kind::RawScreen:
        outputs.push_back(
            {name + ".png", EncodePng(indexed(file, i, dataset::WithRamp(set[7].palette), false))});
        outputs.push_back({name + ".008.png",
                           EncodePng(indexed(file, i, dataset::WithRamp(set[8].palette), false))});
        break;
      case dataset::Kind::Sprite:
        outputs.push_back(
            {name + ".png", EncodePng(indexed(file, i, shown_palette(set, i), true))});
        break;
      case dataset::Kind::Font:
        outputs.push_back({name + ".png", EncodePng(MakeGlyphSheet(file.pixels))});
        break;
      case dataset::Kind::RawPalette: {
        const auto colours = To8(file.palette);
        outputs.push_back({name + ".gpl", text_bytes(FormatGpl(colours, name))});
        outputs.push_back({name + ".pal", text_bytes(FormatJasc(colours))});
        outputs.push_back({name + ".png", EncodePng(swatch(file.palette))});
        break;
      }
    }
  }
  return outputs;
}

std::vector<std::string> ExportSet(const std::filesystem::path& dir,
                                   const std::filesystem::path& out) {
  std::vector<std::string> problems;
  std::vector<dataset::Loaded> set;
  for (int i = 0; i < dataset::kFileCount; ++i)
    set.push_back(dataset::LoadDataFile(dir, i));
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) return {"cannot make the folder " + out.string() + ": " + ec.message()};
  for (const ExportedFile& file : ExportLoaded(set, problems)) {
    const std::string path = (out / file.name).string();
    std::string error = "cannot write " + path;
    if (file.bytes.empty() || !WriteBytesFile(path, file.bytes, error)) {
      problems.push_back(error);
      // The first file that cannot be written ends the export; its line says why.
      if (!file.bytes.empty()) break;
    }
  }
  return problems;
}

}  // namespace remix
