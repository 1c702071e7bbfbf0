// The manual page's list of options, written from the option table so that it cannot drift
// from what the program takes.
#pragma once

#include <string>

namespace host {

// The line of the page's source that the list of options replaces.
inline constexpr const char* kManualOptionsMark = ".\\\" the option table";

// Every option of the table as roff: a .TP paragraph each, the name in bold and its value in
// italics, then what --help says of it, as sentences, and what the manual adds.
std::string ManualOptions();

}  // namespace host
