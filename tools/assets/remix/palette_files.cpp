// GIMP and JASC palette files.
#include "remix/palette_files.h"

#include <sstream>

namespace remix {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Three components 0 to 255 at the start of the line; false when they are not there.
bool parse_rgb(const std::string& line, Rgb& out) {
  std::istringstream in(line);
  int r = -1, g = -1, b = -1;
  if (!(in >> r >> g >> b)) return false;
  if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return false;
  out =
      Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
  return true;
}

std::string bad_line(std::size_t number) {
  return "line " + std::to_string(number + 1) + " is not an entry of three components 0 to 255";
}

}  // namespace

std::string FormatGpl(const std::vector<Rgb>& palette, const std::string& name) {
  std::ostringstream out;
  out << "GIMP Palette\nName: " << name << "\nColumns: 16\n#\n";
  char line[40];
  for (std::size_t i = 0; i < palette.size(); ++i) {
    std::snprintf(line, sizeof line, "%3d %3d %3d\tentry %zu\n", palette[i].r, palette[i].g,
                  palette[i].b, i);
    out << line;
  }
  return out.str();
}

std::string FormatJasc(const std::vector<Rgb>& palette) {
  std::ostringstream out;
  out << "JASC-PAL\r\n0100\r\n" << palette.size() << "\r\n";
  for (const Rgb& c : palette)
    out << int{c.r} << ' ' << int{c.g} << ' ' << int{c.b} << "\r\n";
  return out.str();
}

std::string ParseGpl(const std::string& text, std::vector<Rgb>& palette) {
  const auto lines = lines_of(text);
  if (lines.empty() || lines[0].rfind("GIMP Palette", 0) != 0) {
    return "is not a GIMP palette (its first line is not \"GIMP Palette\")";
  }
  palette.clear();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.rfind("Name:", 0) == 0 || line.rfind("Columns:", 0) == 0) continue;
    Rgb c;
    if (!parse_rgb(line, c)) return bad_line(i);
    palette.push_back(c);
  }
  return "";
}

std::string ParseJasc(const std::string& text, std::vector<Rgb>& palette) {
  const auto lines = lines_of(text);
  if (lines.size() < 3 || lines[0] != "JASC-PAL") {
    return "is not a JASC palette (its first line is not \"JASC-PAL\")";
  }
  palette.clear();
  for (std::size_t i = 3; i < lines.size(); ++i) {
    if (lines[i].find_first_not_of(" \t") == std::string::npos) continue;
    Rgb c;
    if (!parse_rgb(lines[i], c)) return bad_line(i);
    palette.push_back(c);
  }
  if (std::to_string(palette.size()) != lines[2]) {
    return "says it has " + lines[2] + " entries but holds " + std::to_string(palette.size());
  }
  return "";
}

}  // namespace remix
