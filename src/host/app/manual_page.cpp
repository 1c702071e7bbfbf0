// qb-manual-page IN OUT: writes the manual page IN with its option table's mark replaced by the
// program's options. The build runs it, so that the installed page lists what the program takes.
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
  std::ifstream in(argv[1]);
  std::ostringstream page;
  bool marked = false;
  for (std::string line; std::getline(in, line);) {
    if (line == host::kManualOptionsMark) {
      page << host::ManualOptions();
      marked = true;
    } else {
      page << line << '\n';
    }
  }
  if (!in.eof() || !marked) {
    std::cerr << "qb-manual-page: " << argv[1] << ": no line " << host::kManualOptionsMark << "\n";
    return 1;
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
