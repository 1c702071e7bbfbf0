// The option table and the key table as the manual page's OPTIONS and KEYS.
#include "host/app/manual.h"

#include <cctype>
#include <string_view>

#include "host/app/options.h"
#include "player/keys.h"

namespace host {
namespace {

// Text as roff takes it on one line: a backslash and a hyphen in its own escapes.
std::string roff(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c == '\n' ? ' ' : c;
    }
  }
  return out;
}

// The help's lines as a sentence: capitalised, and ending in a full stop.
std::string sentence(std::string_view help) {
  std::string text(help);
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

// The keys of a line in bold, with roman commas between: `.BR "H" ", " "F1"`.
std::string key_heading(const player::KeyLine& line) {
  std::string text = line.keys.size() > 1 ? ".BR" : ".B";
  for (std::size_t i = 0; i < line.keys.size(); ++i)
    text += (i > 0 ? " \", \" \"" : " \"") + roff(line.keys[i]) + "\"";
  return text + "\n";
}

std::string heading(const OptionSpec& option) {
  if (option.value[0] != '\0') {
    return ".BI \"" + roff(option.name) + " \" " + roff(option.value) + "\n";
  }
  if (option.alias[0] != '\0') {
    return ".BR " + roff(option.name) + " \", \" " + roff(option.alias) + "\n";
  }
  return ".B " + roff(option.name) + "\n";
}

}  // namespace

std::string ManualOptions() {
  std::string text;
  for (const OptionSpec& option : OptionTable()) {
    text += ".TP\n" + heading(option) + roff(sentence(option.help)) + "\n";
    if (!option.manual.empty()) text += roff(option.manual) + "\n";
  }
  return text;
}

std::string ManualKeys() {
  std::string text;
  for (const player::KeyLine& line : player::KeyLines()) {
    text += ".TP\n" + key_heading(line) + roff(sentence(line.binding->description)) + "\n";
    if (!line.binding->manual.empty()) text += roff(line.binding->manual) + "\n";
  }
  return text;
}

}  // namespace host
