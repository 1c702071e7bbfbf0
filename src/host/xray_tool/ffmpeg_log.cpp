// ffmpeg's stream line is a list of items split by ", " outside brackets: the codec with its tag
// and profile, sometimes "N reference frames", the pixel format with its colour details in
// brackets, the picture size (with "[SAR ...]" after it, or a "SAR ..." item of its own), then
// rates. The pixel format is the item before the size.
#include "host/xray_tool/ffmpeg_log.h"

#include <unistd.h>

#include <charconv>
#include <vector>

namespace host {

namespace {

// Read at offsets of our own: ffmpeg's writes move the offset that the file's descriptors share.
std::vector<std::string> lines_of(std::FILE* log) {
  std::vector<std::string> lines;
  if (log == nullptr) return lines;
  std::string text;
  char buffer[4096];
  for (ssize_t n;
       (n = ::pread(fileno(log), buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The line without its "[level] " (and the "[demuxer @ 0x...] " of the part that said it, before
// the level), and whether it had that level.
bool at_level(const std::string& line, const char* level, std::string& text) {
  std::size_t at = 0;
  while (line.compare(at, 1, "[") == 0) {
    const std::size_t close = line.find("] ", at);
    if (close == std::string::npos || line.find(" @ ", at) > close) break;
    at = close + 2;
  }
  const std::string tag = std::string("[") + level + "] ";
  if (line.compare(at, tag.size(), tag) != 0) return false;
  text = line.substr(at + tag.size());
  return true;
}

// Items split by ", " outside brackets.
std::vector<std::string> items_of(const std::string& text) {
  std::vector<std::string> items(1);
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '[') ++depth;
    if ((c == ')' || c == ']') && depth > 0) --depth;
    if (depth == 0 && c == ',' && i + 1 < text.size() && text[i + 1] == ' ') {
      items.emplace_back();
      ++i;
      continue;
    }
    items.back() += c;
  }
  return items;
}

// "320x200" or "320x200 [SAR 1:1 DAR 8:5]": true with the size.
bool size_of(const std::string& item, int& width, int& height) {
  const char* p = item.data();
  const char* end = item.data() + item.size();
  const auto w = std::from_chars(p, end, width);
  if (w.ec != std::errc{} || w.ptr == end || *w.ptr != 'x') return false;
  const auto h = std::from_chars(w.ptr + 1, end, height);
  return h.ec == std::errc{} && (h.ptr == end || *h.ptr == ' ') && width > 0 && height > 0;
}

}  // namespace

LoggedStream ParseVideoStreamLine(const std::string& line) {
  LoggedStream stream;
  const std::size_t video = line.find(": Video: ");
  if (line.rfind("  Stream #0:", 0) != 0 || video == std::string::npos) return stream;
  const std::vector<std::string> items = items_of(line.substr(video + 9));
  stream.found = true;
  stream.codec = items[0].substr(0, items[0].find(' '));
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (size_of(items[i], stream.width, stream.height)) {
      stream.format = items[i - 1].substr(0, items[i - 1].find('('));
      break;
    }
  }
  return stream;
}

LoggedStream InputVideoStream(std::FILE* log) {
  bool in_input = false, seen = false;
  for (const std::string& line : lines_of(log)) {
    std::string text;
    if (!at_level(line, "info", text)) continue;
    if (text.rfind("Input #", 0) == 0) seen = in_input = text.rfind("Input #0,", 0) == 0;
    if (text.rfind("Output #", 0) == 0 || text.rfind("Stream mapping:", 0) == 0) break;
    if (!in_input) continue;
    LoggedStream stream = ParseVideoStreamLine(text);
    stream.input = true;
    if (stream.found) return stream;
  }
  LoggedStream none;
  none.input = seen;
  return none;
}

std::string LastErrorLine(std::FILE* log) {
  std::string last;
  for (const std::string& line : lines_of(log)) {
    std::string text;
    if ((at_level(line, "error", text) || at_level(line, "fatal", text) ||
         at_level(line, "panic", text)) &&
        !text.empty())
      last = text;
  }
  return last;
}

}  // namespace host
