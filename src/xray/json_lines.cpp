// A frame's X-ray as a line of JSON, written by hand: numbers and a fixed set of names only.
#include "xray/json_lines.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace xray {

namespace {

void number(std::string& out, long long value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void box(std::string& out, const char* name, const Box& b) {
  out += ", \"";
  out += name;
  out += "\": ";
  if (b.empty()) {
    out += "null";
    return;
  }
  out += '[';
  number(out, b.x0), out += ", ", number(out, b.y0), out += ", ";
  number(out, b.x1), out += ", ", number(out, b.y1), out += ']';
}

// Text as a JSON string: the lines hold letters, digits, spaces, punctuation and the en dash,
// so only quotes, backslashes and control characters need escaping.
void quoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char* const kHex = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 15];
      out += kHex[c & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void field(std::string& out, const char* name, long long value) {
  out += ", \"";
  out += name;
  out += "\": ";
  number(out, value);
}

void field(std::string& out, const char* name, std::string_view text) {
  out += ", \"";
  out += name;
  out += "\": ";
  quoted(out, text);
}

// A component's digits at p; returns the end.
char* component(char* p, std::uint8_t v) {
  if (v >= 100)
    *p++ = static_cast<char>('0' + v / 100), v %= 100, *p++ = static_cast<char>('0' + v / 10);
  else if (v >= 10)
    *p++ = static_cast<char>('0' + v / 10);
  *p++ = static_cast<char>('0' + v % 10);
  return p;
}

template <std::size_t N>
char* put(char* p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  return p + N - 1;
}

char* put_number(char* p, int value) {
  return std::to_chars(p, p + 11, value).ptr;
}

// "[r, g, b]" an entry, with ", " between.
char* put_values(char* p, const std::vector<std::uint8_t>& values) {
  for (std::size_t c = 0; c + 2 < values.size(); c += 3) {
    if (c > 0) p = put(p, ", ");
    *p++ = '[';
    p = component(p, values[c]);
    p = put(p, ", ");
    p = component(p, values[c + 1]);
    p = put(p, ", ");
    p = component(p, values[c + 2]);
    *p++ = ']';
  }
  return p;
}

// The operations, written into room made once for the most they can take: a step or set carries
// as many as 256 entries.
void append_ops(const Ops& ops, std::string& out) {
  constexpr std::size_t kMostPerOp =
      sizeof ", {\"op\": \"rotate\", \"first\": -2147483648, \"last\": -2147483648, \"values\": "
             "[]}";
  constexpr std::size_t kMostPerEntry = sizeof "[255, 255, 255], " - 1;
  std::size_t most = 0;
  for (const Op& op : ops)
    most += kMostPerOp + op.values.size() / 3 * kMostPerEntry;
  const std::size_t at = out.size();
  out.resize(at + most);
  char* const start = out.data();
  char* p = start + at;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const Op& op = ops[i];
    if (i > 0) p = put(p, ", ");
    switch (op.kind) {
      case OpKind::kRotate:
        p = put(p, "{\"op\": \"rotate\", \"first\": ");
        break;
      case OpKind::kStep:
        p = put(p, "{\"op\": \"step\", \"first\": ");
        break;
      case OpKind::kSet:
        p = put(p, "{\"op\": \"set\", \"first\": ");
        break;
    }
    p = put_number(p, op.first);
    p = put(p, ", \"last\": ");
    p = put_number(p, op.last);
    if (op.kind == OpKind::kRotate) {
      p = put(p, ", \"by\": ");
      p = put_number(p, op.by);
    } else {
      p = put(p, ", \"values\": [");
      p = put_values(p, op.values);
      *p++ = ']';
    }
    *p++ = '}';
  }
  out.resize(static_cast<std::size_t>(p - start));
}

// Seconds to the microsecond, without trailing zeros (0.05, not 0.050000).
void seconds(std::string& out, double s) {
  char digits[40];
  std::string_view time(digits,
                        static_cast<std::size_t>(std::snprintf(digits, sizeof digits, "%.6f", s)));
  while (time.back() == '0')
    time.remove_suffix(1);
  if (time.back() == '.') time.remove_suffix(1);
  out += time;
}

}  // namespace

const char* KindName(LineKind kind) {
  switch (kind) {
    case LineKind::kTurn:
      return "turn";
    case LineKind::kSwap:
      return "swap";
    case LineKind::kFade:
      return "fade";
    case LineKind::kTurnRound:
      return "turn-round";
    case LineKind::kBurst:
      return "burst";
    case LineKind::kFlash:
      return "flash";
    case LineKind::kSet:
      break;
  }
  return "set";
}

void AppendGroupedJsonLine(const GroupedLine& line, std::string_view chapter, std::string& out,
                           const LineTimes* times) {
  out += "{\"chapter\": ";
  quoted(out, chapter);
  field(out, "first", static_cast<long long>(line.first));
  field(out, "last", static_cast<long long>(line.last));
  field(out, "text", line.text);
  field(out, "kind", KindName(line.kind));
  field(out, "entries", line.entries);
  field(out, "what", line.what);
  field(out, "cadence", line.cadence);
  field(out, "count", line.count);
  field(out, "period", line.period);
  field(out, "target", line.target);
  field(out, "frames", line.times);
  out += ", \"at\": [";
  for (std::size_t i = 0; i < line.at.size(); ++i) {
    if (i > 0) out += ", ";
    number(out, static_cast<long long>(line.at[i]));
  }
  out += "]";
  if (times) {
    for (const auto& [name, value] : {std::pair{"first_s", times->first_s},
                                      {"last_s", times->last_s},
                                      {"cadence_s", times->cadence_s},
                                      {"period_s", times->period_s}}) {
      out += ", \"";
      out += name;
      out += "\": ";
      seconds(out, value);
    }
  }
  out += "}\n";
}

void AppendJsonLine(const FrameChange& change, std::string& out) {
  out += "{\"frame\": ";
  number(out, static_cast<long long>(change.frame));
  out += change.mode == vga::kModeGraphics ? ", \"mode\": \"13h\", \"ops\": ["
                                           : ", \"mode\": \"03h\", \"ops\": [";
  append_ops(change.ops, out);
  out += "], \"pixels\": ";
  number(out, change.pixels.pixels);
  out += ", \"strip_pixels\": ";
  number(out, change.pixels.strip_pixels);
  box(out, "box", change.pixels.box);
  box(out, "strip_box", change.pixels.strip_box);
  out += "}\n";
}

void AppendIndexedJsonLine(const IndexedChange& change, std::string& out) {
  out += "{\"frame\": ";
  number(out, static_cast<long long>(change.frame));
  out += ", \"time\": ";
  seconds(out, change.time_s);
  out += ", \"bits\": ";
  number(out, change.bits);
  out += ", \"ops\": [";
  append_ops(change.ops, out);
  out += "], \"pixels\": ";
  number(out, change.pixels);
  box(out, "box", change.box);
  if (change.step_levels > 1) field(out, "step_levels", change.step_levels);
  if (change.unlike_viewer > 0) field(out, "unlike_viewer", change.unlike_viewer);
  out += "}\n";
}

}  // namespace xray
