// Check of a data set: the loaders' verdicts, the drawing the static scenes would refuse, and
// warnings from what each scene does with its file.
#include "dataset/check.h"

#include <algorithm>
#include <sstream>

#include "dataset/data_set.h"
#include "dataset/load.h"
#include "gfx/pages.h"
#include "sprite/sprite.h"

namespace dataset {
namespace {

std::string count_text(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::size_t pixels_in(const Loaded& f, int first, int last) {
  return static_cast<std::size_t>(std::count_if(f.pixels.begin(), f.pixels.end(),
                                                [&](int v) { return v >= first && v <= last; }));
}

std::size_t not_zero_in_rows(const Loaded& f, int first_row, int last_row, int last_column) {
  std::size_t n = 0;
  for (int y = first_row; y <= last_row; ++y) {
    for (int x = 0; x <= last_column; ++x)
      n += f.pixels[static_cast<std::size_t>(y) * 320 + x] != 0 ? 1 : 0;
  }
  return n;
}

bool black(const Palette6& p, int entry) {
  return (p[3 * entry] | p[3 * entry + 1] | p[3 * entry + 2]) == 0;
}

void palette_range_warning(const Loaded& f, std::vector<std::string>& w) {
  const auto high = std::count_if(f.palette.begin(), f.palette.end(), [](int c) { return c > 63; });
  if (high > 0) {
    w.push_back(count_text(static_cast<std::size_t>(high), "component") +
                " above 63: the colour table keeps only 6 bits of each");
  }
}

void warn_picture(int index, const Loaded& f, std::vector<std::string>& w) {
  if (index != 11) {
    const std::size_t strip = not_zero_in_rows(f, kStripFirstRow, 199, 319);
    if (strip > 0) {
      w.push_back(count_text(strip, "pixel") +
                  " not 0 in rows 180 to 199, which the set-up clears for the message strip");
    }
  }
  if (index == 0 && !black(f.palette, 0)) {
    w.push_back("entry 0 is not black: it is the message strip's background under the picture");
  }
  if (index == 1 && !black(f.palette, 0)) {
    w.push_back(
        "entry 0 of its own palette is not black: the whole screen shows it for one frame "
        "before mirran.002's colours replace it");
  }
  if (index == 11) {
    if (!black(f.palette, 0)) {
      w.push_back("entry 0 is not black: the lightning sets it back to black after a flash");
    }
  }
}

std::string size_text(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

void warn_sprite(int index, const Loaded& f, std::vector<std::string>& w) {
  if (index == 5) {
    if (f.width > kLogoWidth || f.height > kLogoHeight) {
      w.push_back("the logo is " + size_text(f.width, f.height) + ": only " +
                  size_text(kLogoWidth, kLogoHeight) +
                  " rise cleanly, the rest is cut off or leaves a trail");
    }
    return;
  }
  const Placement at = index == 9 ? kFlashOne : kFlashTwo;
  if (index == 9 && (f.width > at.width || f.height > at.height)) {
    w.push_back("larger than the " + size_text(at.width, at.height) +
                " put back after the flash: the rest stays on the noise");
  }
}

std::string range_text(const EntryRange& r) {
  return std::to_string(r.first) + " to " + std::to_string(r.last);
}

// The warnings of the table of entries for a file of pixels.
void warn_entries(int index, const Loaded& f, std::vector<std::string>& w) {
  std::string moving;
  std::size_t moved = 0;
  for (const EntryRange& r : kEntryRanges) {
    if (r.file != index) continue;
    const std::size_t n = pixels_in(f, r.first, r.last);
    switch (r.use) {
      case Use::Moves:
        moving += (moving.empty() ? "" : ", ") + range_text(r) + " (" + r.what + ")";
        moved += n;
        break;
      case Use::Noise:
      case Use::Black:
        if (n > 0)
          w.push_back(count_text(n, "pixel") + " in entries " + range_text(r) + ", " + r.what);
        break;
      case Use::Lightning:
        if (n == 0) {
          w.push_back("no pixel in entries " + range_text(r) +
                      ": the lightning lights nothing but the sky");
        }
        break;
    }
  }
  if (!moving.empty() && moved == 0) {
    w.push_back("no pixel in the entries that move, " + moving + ": nothing of it will move");
  }
}

void warn_font(const Loaded& f, std::vector<std::string>& w) {
  const std::int64_t want = 4 + 13600;
  // The first code whose glyph the file does not reach: those are blank, and said so once.
  const auto cut = static_cast<int>(32 + std::max<std::int64_t>(f.file_size - 4, 0) / 100);
  if (f.file_size < want) {
    w.push_back("shorter than 13604 bytes: the glyphs from code " + std::to_string(cut) +
                " on are blank");
  } else if (f.file_size > want) {
    w.push_back(std::to_string(f.file_size - want) + " bytes after the 136 glyphs, not read");
  }
  std::string blank;
  for (int code = 33; code <= 126 && code < cut; ++code) {
    const auto* g = f.pixels.data() + (code - 32) * 100;
    if (std::all_of(g, g + 100, [](std::uint8_t b) { return b == 0; }))
      blank += static_cast<char>(code);
  }
  if (!blank.empty()) w.push_back("no ink in the glyphs of \"" + blank + "\", which texts use");
}

void warn_palette(int index, const Loaded& f, std::vector<std::string>& w) {
  palette_range_warning(f, w);
  if (index == 2 && !black(f.palette, 0)) {
    w.push_back("entry 0 is not black: picture two shows it black whatever it holds");
  }
  if (index == 6 && !black(f.palette, 0)) {
    w.push_back("entry 0 is not black: it is the whole background of the logo and the lines");
  }
  if (index == 7 || index == 8) {
    const Palette6 ramp = CrossfadeRamp();
    if (!std::equal(ramp.begin(), ramp.begin() + 33, f.palette.begin())) {
      w.push_back("entries 0 to 10 differ from the crossfade's red ramp, which replaces them");
    }
  }
}

// The flash sprites are drawn on the noise in scenes 10 and 11, where one off the page ends the
// demo.
RunResult draw_flash(const Loaded& f, int index) {
  const Placement at = index == 9 ? kFlashOne : kFlashTwo;
  std::vector<std::uint8_t> page(kPageBytes, 0);
  std::vector<std::uint8_t> record(4 + f.pixels.size());
  record[0] = static_cast<std::uint8_t>(f.width & 0xFF);
  record[1] = static_cast<std::uint8_t>(f.width >> 8);
  record[2] = static_cast<std::uint8_t>(f.height & 0xFF);
  record[3] = static_cast<std::uint8_t>(f.height >> 8);
  std::copy(f.pixels.begin(), f.pixels.end(), record.begin() + 4);
  return CatchRunError([&] {
    DrawSprite(static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y), record.data(),
               page.data());
  });
}

}  // namespace

SetCheck CheckSet(const std::filesystem::path& dir) {
  SetCheck check;
  std::vector<RunResult> drawn(kFileCount);
  for (int i = 0; i < kFileCount; ++i) {
    const Loaded f = LoadDataFile(dir, i);
    FileCheck file{DataName(i), "ok", f.result.status, {}};
    if (f.result.status != 0) {
      file.result = f.result.report;
    } else {
      if (i == 9 || i == 10) drawn[i] = draw_flash(f, i);
      if (drawn[i].status != 0) {
        file.result = drawn[i].report;
        file.status = drawn[i].status;
      }
      switch (KindOf(i)) {
        case Kind::Picture:
          warn_picture(i, f, file.warnings);
          break;
        case Kind::RawScreen: {
          const std::size_t under =
              not_zero_in_rows(f, kStripFirstRow, kStripCopyLastRow, kStripCopyLastColumn);
          if (under > 0) {
            file.warnings.push_back(count_text(under, "pixel") +
                                    " not 0 under the message strip (rows 180 to 191, columns 0 "
                                    "to 318), which is copied over them every tick");
          }
          break;
        }
        case Kind::Sprite:
          warn_sprite(i, f, file.warnings);
          break;
        case Kind::Font:
          warn_font(f, file.warnings);
          break;
        case Kind::RawPalette:
          warn_palette(i, f, file.warnings);
          break;
      }
      if (KindOf(i) != Kind::Font && KindOf(i) != Kind::RawPalette)
        warn_entries(i, f, file.warnings);
    }
    check.files.push_back(file);
  }
  // The demo reads the files in its own order and draws the flash sprites after the raw screen
  // (scenes 10 and 11) and before the credits picture; it stops at the first error it meets.
  const int events[] = {4, 5, 6, 2, 7, 8, 9, 10, 0, 1, 3, -9, -10, 11};
  for (int e : events) {
    const bool draw = e < 0;
    const int i = draw ? -e : e;
    const FileCheck& file = check.files[i];
    const bool load_failed = file.status != 0 && drawn[i].status == 0;
    if ((draw && drawn[i].status != 0) || (!draw && load_failed)) {
      check.status = file.status;
      check.first_report = file.result;
      break;
    }
  }
  return check;
}

std::string FormatCheck(const SetCheck& check) {
  std::ostringstream out;
  std::size_t warnings = 0;
  for (const FileCheck& file : check.files) {
    out << file.name << ": " << file.result << "\n";
    for (const std::string& w : file.warnings)
      out << "  warning: " << w << "\n";
    warnings += file.warnings.size();
  }
  if (check.status != 0) {
    out << "the demo would stop with: " << check.first_report << "\n";
  } else {
    out << "all twelve files load; " << count_text(warnings, "warning") << "\n";
  }
  return out.str();
}

}  // namespace dataset
