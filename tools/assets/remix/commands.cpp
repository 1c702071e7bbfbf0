// Export, import and check from the command line.
#include "remix/commands.h"

#include <cstdio>
#include <filesystem>

#include "dataset/check.h"
#include "remix/export.h"
#include "remix/import.h"

namespace remix {
namespace {

int report(const std::vector<std::string>& problems) {
  for (const std::string& p : problems)
    std::fprintf(stderr, "quentaribol-assets: %s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}

int usage(const char* line) {
  std::fprintf(stderr, "usage: quentaribol-assets %s\n", line);
  return 1;
}

}  // namespace

int ExportCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return usage("export DIR OUT");
  std::error_code ec;
  if (!std::filesystem::is_directory(args[0], ec)) {
    return report({args[0] + ": not a folder of data files"});
  }
  return report(ExportSet(args[0], args[1]));
}

int ImportCommand(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  bool round = false;
  for (const std::string& a : args) {
    if (a == "--round") {
      round = true;
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "quentaribol-assets: unknown option %s\n", a.c_str());
      return usage("import OUT DIR [--round] | import FILE DIR/mirran.NNN [--round]");
    } else {
      words.push_back(a);
    }
  }
  if (words.size() != 2) {
    return usage("import OUT DIR [--round] | import FILE DIR/mirran.NNN [--round]");
  }
  std::error_code ec;
  if (std::filesystem::is_directory(words[0], ec))
    return report(ImportSet(words[0], words[1], round));
  const std::string error = ImportOne(words[0], words[1], round);
  return report(error.empty() ? std::vector<std::string>{} : std::vector<std::string>{error});
}

int CheckCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage("check DIR");
  std::error_code ec;
  if (!std::filesystem::is_directory(args[0], ec)) {
    return report({args[0] + ": not a folder of data files"});
  }
  const dataset::SetCheck check = dataset::CheckSet(args[0]);
  std::fputs(dataset::FormatCheck(check).c_str(), stdout);
  return check.status;
}

}  // namespace remix
