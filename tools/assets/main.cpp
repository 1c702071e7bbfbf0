// quentaribol-assets: writes the demo's twelve data files, previews them, and takes the art to
// and from the tools artists use.
//   quentaribol-assets write DIR
//   quentaribol-assets preview FILE --png OUT.png [--palette PALETTE] [--zoom N]
//   quentaribol-assets export DIR OUT
//   quentaribol-assets import OUT DIR [--round] | import FILE DIR/mirran.NNN [--round]
//   quentaribol-assets check DIR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets.h"
#include "preview.h"
#include "remix/commands.h"
#include "remix/png_indexed.h"

namespace {

// Kept apart from the help text because a wrong call prints it alone, on stderr, while --help
// prints both on stdout.
constexpr const char* kUsage =
    "usage: quentaribol-assets write DIR\n"
    "       quentaribol-assets preview FILE --png OUT.png [--palette PAL] [--zoom N]\n"
    "       quentaribol-assets export DIR OUT\n"
    "       quentaribol-assets import OUT DIR [--round]\n"
    "       quentaribol-assets import FILE DIR/mirran.NNN [--round]\n"
    "       quentaribol-assets check DIR\n";

constexpr const char* kHelp =
    "Makes, shows and remixes the twelve data files of QUENTARIBOL.\n"
    "\n"
    "  write DIR          write the generated data files mirran.000 to mirran.011 into DIR\n"
    "  preview FILE ...   one data file as an RGB PNG (--palette for sprites and the screen)\n"
    "  export DIR OUT     every data file of DIR as indexed PNGs, .gpl and .pal palettes and a\n"
    "                     glyph sheet in OUT, named after the data file (mirran.000.png, ...)\n"
    "  import OUT DIR     the folder export wrote, edited, back into the twelve files of DIR\n"
    "  import FILE DIR/mirran.NNN\n"
    "                     one PNG, .gpl or .pal into the data file the name says\n"
    "    --round          round palette colours that are not 6-bit to the nearest\n"
    "  check DIR          load every file as the demo does: ok or its run-time error, and\n"
    "                     warnings; the status is the error the demo would stop with\n"
    "  --help, --version\n"
    "\n"
    "See quentaribol-assets(6) and the README's \"Remixing the art\".\n";

// Returns the exit status. It stops at the first file that fails, and the files written before
// that stay in the folder.
int write_set(const std::string& dir) {
  std::error_code ec;
  // A folder that is already there is no error, so a second run writes into the same place.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "quentaribol-assets: cannot make the folder %s: %s\n", dir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  for (const AssetFile& f : AssetFiles()) {
    std::string error;
    if (!remix::WriteBytesFile(dir + "/" + f.name, f.make(), error)) {
      std::fprintf(stderr, "quentaribol-assets: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

// Expects main to have checked that argv[2], the data file, is there; the options follow from
// argv[3].
int preview(int argc, char** argv) {
  std::string png, palette;
  int zoom = 1;
  // Options are taken two words at a time, name then value, and the bound keeps argv[i + 1] within
  // the arguments. A repeated option keeps its last value.
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--png")
      png = argv[i + 1];
    else if (opt == "--palette")
      palette = argv[i + 1];
    else if (opt == "--zoom")
      zoom = std::atoi(argv[i + 1]);
  }
  // Also catches a zoom that is no number, since atoi turns a word such as "big" into 0.
  if (png.empty() || zoom < 1 || zoom > 16) {
    std::fputs("quentaribol-assets: preview needs --png OUT.png (and --zoom 1 to 16)\n", stderr);
    return 1;
  }
  // An empty string means success. The palette stays empty when --palette was not given.
  const std::string error = PreviewFile(argv[2], palette, png, zoom);
  if (!error.empty()) {
    std::fprintf(stderr, "quentaribol-assets: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc >= 2 ? argv[1] : "";
  // The words after the command, for the remix commands. Without a command both ends are argv + 1,
  // which gives an empty list.
  const std::vector<std::string> rest(argv + (argc >= 2 ? 2 : 1), argv + argc);
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    std::fputs("\n", stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("quentaribol-assets %s\n", QB_VERSION);
    return 0;
  }
  // The word count is part of the match: "write" without a folder, or "preview" with fewer than
  // three words after it, falls through to the error at the end.
  if (command == "write" && argc == 3) return write_set(argv[2]);
  if (command == "preview" && argc >= 5) return preview(argc, argv);
  // These three get their words whatever the count, and their result becomes the exit status.
  if (command == "export") return remix::ExportCommand(rest);
  if (command == "import") return remix::ImportCommand(rest);
  if (command == "check") return remix::CheckCommand(rest);
  if (!command.empty()) {
    // rfind from position 0 can only match at the start, so this tests for a leading dash: "--foo"
    // is an unknown option, while a bare "write" gets the second message.
    std::fprintf(stderr, "quentaribol-assets: %s: %s\n", command.c_str(),
                 command.rfind('-', 0) == 0 ? "unknown option" : "unknown command, or wrong words");
  }
  // Running with no command comes straight here, so it shows the usage without a complaint but
  // still ends with status 1.
  std::fputs(kUsage, stderr);
  return 1;
}
