// The option table as the manual page's OPTIONS section.
#include "host/app/manual.h"

#include <cctype>

#include "host/app/options.h"

namespace host {
namespace {

// Text as roff takes it on one line: a backslash and a hyphen in its own escapes.
std::string roff(const std::string& text) {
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
std::string sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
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

}  // namespace host
