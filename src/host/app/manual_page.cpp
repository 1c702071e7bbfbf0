// qb-manual-page IN OUT: writes the manual page IN with the marks of its option table and its key
// table replaced by the program's options and keys. The build runs it, so that the installed page
// lists what the program takes.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "host/app/manual.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: qb-manual-page IN OUT\n";
    return 1;
  }
  struct List {
    const char* mark;
    std::string (*text)();
    bool found;
  } lists[] = {{host::kManualOptionsMark, host::ManualOptions, false},
               {host::kManualKeysMark, host::ManualKeys, false}};
  std::ifstream in(argv[1]);
  std::ostringstream page;
  for (std::string line; std::getline(in, line);) {
    bool marked = false;
    for (List& list : lists) {
      if (line != list.mark) continue;
      page << list.text();
      list.found = marked = true;
    }
    if (!marked) page << line << '\n';
  }
  for (const List& list : lists) {
    if (!in.eof() || !list.found) {
      std::cerr << "qb-manual-page: " << argv[1] << ": no line " << list.mark << "\n";
      return 1;
    }
  }
  std::ofstream out(argv[2]);
  out << page.str();
  out.close();
  if (!out) {
    std::cerr << "qb-manual-page: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
