// The manual page's lists of options and of keys, written from the option table and the key
// table so that they cannot drift from what the program takes.
#pragma once

#include <string>

namespace host {

// The lines of the page's source that the lists replace.
inline constexpr const char* kManualOptionsMark = ".\\\" the option table";
inline constexpr const char* kManualKeysMark = ".\\\" the key table";

// Every option of the table as roff: a .TP paragraph each, the name in bold and its value in
// italics, then what --help says of it, as sentences, and what the manual adds.
std::string ManualOptions();
// Every line of the window's help card as roff: a .TP paragraph each, its keys in bold, then
// what the card says of them, as a sentence, and what the manual adds.
std::string ManualKeys();

}  // namespace host
