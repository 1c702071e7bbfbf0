// A name in a sequence is PREFIX DIGITS SUFFIX, the suffix ".png" in any case. Digits of one
// length with leading zeros are a padded number (%06d); of any length without, a plain one (%d).
#include "host/xray_tool/png_sequence.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "host/error/host_error.h"

namespace host {

namespace fs = std::filesystem;

namespace {

struct Name {
  std::string prefix, suffix;
  int width = 0;  // padded to this many digits; 0: not padded
};

bool operator<(const Name& a, const Name& b) {
  return std::tie(a.prefix, a.suffix, a.width) < std::tie(b.prefix, b.suffix, b.width);
}

// A pattern with one %d or %0Nd, as printf writes it.
bool parse_pattern(const std::string& name, Name& out) {
  const std::size_t percent = name.find('%');
  if (percent == std::string::npos || name.find('%', percent + 1) != std::string::npos)
    return false;
  std::size_t at = percent + 1;
  int width = 0;
  if (at < name.size() && name[at] == '0') {
    const auto [end, ec] = std::from_chars(name.data() + at + 1, name.data() + name.size(), width);
    if (ec != std::errc{} || width <= 0 || width > 18) return false;
    at = static_cast<std::size_t>(end - name.data());
  }
  if (at >= name.size() || name[at] != 'd') return false;
  out = {name.substr(0, percent), name.substr(at + 1), width};
  return true;
}

std::string pattern_of(const Name& name) {
  return name.prefix + (name.width > 0 ? "%0" + std::to_string(name.width) + "d" : "%d") +
         name.suffix;
}

std::string numbered(const Name& name, std::uint64_t number) {
  const std::string digits = std::to_string(number);
  const std::size_t zeros =
      digits.size() < static_cast<std::size_t>(name.width) ? name.width - digits.size() : 0;
  return name.prefix + std::string(zeros, '0') + digits + name.suffix;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

bool is_png(const std::string& suffix) {
  std::string lower = suffix;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == ".png";
}

// The file name as a member of a sequence: its name and number; false for any other file.
bool member(const std::string& file, Name& name, std::uint64_t& number) {
  const std::size_t dot = file.rfind('.');
  if (dot == std::string::npos || !is_png(file.substr(dot))) return false;
  std::size_t start = dot;
  while (start > 0 && file[start - 1] >= '0' && file[start - 1] <= '9')
    --start;
  const std::size_t digits = dot - start;
  if (digits == 0 || digits > 18) return false;
  std::from_chars(file.data() + start, file.data() + dot, number);
  name = {file.substr(0, start), file.substr(dot),
          file[start] == '0' && digits > 1 ? static_cast<int>(digits) : 0};
  return true;
}

// Whether a member's digits fit the sequence's: a padded sequence also holds numbers too long
// for its width (frame-1000000.png after frame-999999.png).
bool fits(const Name& member, std::uint64_t number, const Name& sequence) {
  if (member.prefix != sequence.prefix || member.suffix != sequence.suffix) return false;
  if (member.width == sequence.width) return true;
  const int digits = static_cast<int>(std::to_string(number).size());
  return member.width == 0 && (sequence.width == 0 ? true : digits >= sequence.width);
}

}  // namespace

bool IsPngSequence(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  Name name;
  return !fs::exists(path, ec) && parse_pattern(fs::path(path).filename().string(), name);
}

PngSequence FindPngSequence(const std::string& path) {
  std::error_code ec;
  const bool folder = fs::is_directory(path, ec);
  const fs::path dir = folder ? fs::path(path) : fs::path(path).parent_path();
  Name wanted;
  if (!folder) parse_pattern(fs::path(path).filename().string(), wanted);

  std::map<Name, std::vector<std::uint64_t>> found;
  fs::directory_iterator listing(dir.empty() ? fs::path(".") : dir, ec);
  if (ec) throw HostError{"cannot read " + path + ": " + ec.message()};
  for (const fs::directory_entry& entry : listing) {
    Name name;
    std::uint64_t number = 0;
    if (!entry.is_regular_file(ec) || !member(entry.path().filename().string(), name, number))
      continue;
    found[name].push_back(number);
  }
  // The numbers of a padded sequence that fill its width have no leading zero to say so
  // (frame-123456.png beside frame-000129.png): they join it.
  for (auto it = found.begin(); it != found.end();) {
    const auto padded = std::find_if(found.begin(), found.end(), [&](const auto& other) {
      return other.first.width > 0 && fits(it->first, it->second.front(), other.first);
    });
    if (it->first.width == 0 && padded != found.end() &&
        std::all_of(it->second.begin(), it->second.end(),
                    [&](std::uint64_t n) { return fits(it->first, n, padded->first); })) {
      padded->second.insert(padded->second.end(), it->second.begin(), it->second.end());
      it = found.erase(it);
    } else {
      ++it;
    }
  }
  if (!folder) {
    for (auto it = found.begin(); it != found.end();)
      it = it->first.prefix == wanted.prefix && it->first.suffix == wanted.suffix &&
                   it->first.width == wanted.width
               ? std::next(it)
               : found.erase(it);
  }
  if (found.empty()) {
    throw HostError{folder ? path +
                                 " holds no numbered PNG (frame-000001.png, frame-000002.png, "
                                 "...)"
                           : "cannot read " + path + ": no file of that pattern"};
  }
  if (found.size() > 1) {
    std::string names;
    for (const auto& [name, numbers] : found)
      names += (names.empty() ? "" : ", ") + pattern_of(name);
    throw HostError{path + " holds more than one numbered sequence (" + names + "): name one, as " +
                    (dir / pattern_of(found.begin()->first)).string()};
  }
  const auto& [name, numbers_found] = *found.begin();
  std::vector<std::uint64_t> numbers = numbers_found;
  std::sort(numbers.begin(), numbers.end());
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    if (numbers[i] != numbers[i - 1] + 1) {
      throw HostError{path + " has no " + numbered(name, numbers[i - 1] + 1) + " (its frames are " +
                      std::to_string(numbers.front()) + " to " + std::to_string(numbers.back()) +
                      " with numbers missing); the X-ray reads a sequence without gaps"};
    }
  }
  const std::string folder_part = dir.empty() ? std::string() : (dir / "").string();
  return {escaped(folder_part) + escaped(name.prefix) +
              (name.width > 0 ? "%0" + std::to_string(name.width) + "d" : "%d") +
              escaped(name.suffix),
          numbers.front(), numbers.size()};
}

}  // namespace host
