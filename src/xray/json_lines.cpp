// A frame's X-ray as a line of JSON, written by hand: numbers and a fixed set of names only.
#include "xray/json_lines.h"

#include <charconv>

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

const char* name_of(OpKind kind) {
  switch (kind) {
    case OpKind::kRotate:
      return "rotate";
    case OpKind::kStep:
      return "step";
    case OpKind::kSet:
      break;
  }
  return "set";
}

}  // namespace

void AppendJsonLine(const FrameChange& change, std::string& out) {
  out += "{\"frame\": ";
  number(out, static_cast<long long>(change.frame));
  out += change.mode == vga::kModeGraphics ? ", \"mode\": \"13h\", \"ops\": ["
                                           : ", \"mode\": \"03h\", \"ops\": [";
  for (std::size_t i = 0; i < change.ops.size(); ++i) {
    const Op& op = change.ops[i];
    if (i > 0) out += ", ";
    out += "{\"op\": \"";
    out += name_of(op.kind);
    out += "\", \"first\": ";
    number(out, op.first);
    out += ", \"last\": ";
    number(out, op.last);
    if (op.kind == OpKind::kRotate) {
      out += ", \"by\": ";
      number(out, op.by);
    } else {
      out += ", \"values\": [";
      for (std::size_t c = 0; c < op.values.size(); c += 3) {
        out += c == 0 ? "[" : ", [";
        number(out, op.values[c]), out += ", ";
        number(out, op.values[c + 1]), out += ", ";
        number(out, op.values[c + 2]), out += ']';
      }
      out += ']';
    }
    out += '}';
  }
  out += "], \"pixels\": ";
  number(out, change.pixels.pixels);
  out += ", \"strip_pixels\": ";
  number(out, change.pixels.strip_pixels);
  box(out, "box", change.pixels.box);
  box(out, "strip_box", change.pixels.strip_box);
  out += "}\n";
}

}  // namespace xray
