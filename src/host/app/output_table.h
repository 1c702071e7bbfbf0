// The outputs of a run, one row an output: its option and what --help and the manual page say of
// it, where its name lands in the options, what the name may name, and how the output is made.
// The option table takes its output options from these rows, and the parser, the names' checks,
// the window's settings and the program read them: a new output is a row here, a field of
// Options and its class.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/app/options.h"
#include "host/output/frame_range.h"
#include "host/output/output.h"

namespace host {

// What an output's name names.
enum class OutputKind {
  kFile,  // a file, written whole under a temporary name and renamed over the name at the end
  kFileOrStream,  // that, or a stream written as the frames come: "-" is standard output
  kDirectory,     // a directory of files; made after every other output, as it stays once made
};

struct OutputRow {
  const char* option;
  const char* value;  // the placeholder of its name in --help
  std::string help;   // as OptionSpec's
  std::string manual;
  std::string Options::*name;  // empty when the output is not asked for
  OutputKind kind;
  // With it the run is headless (the contact sheet shows a whole run); an output without it
  // takes every frame in order, and a window with one refuses to seek back or change speed.
  bool headless;
  // The output, opening path (the name, or /dev/stdout for "-"); throws HostError when it can't.
  std::unique_ptr<Output> (*make)(const std::string& path, const Options& options,
                                  FrameRange range);
  // An error line when the name can't be this output's (a video's extension), else empty; null
  // when any name can.
  std::string (*check)(const std::string& name);
};

std::span<const OutputRow> OutputTable();

// The name the output opens: its name, or /dev/stdout for "-" where a stream may take it.
std::string OutputPath(const OutputRow& row, const Options& options);

// Whether any output is asked for that takes the frames in order (all but the contact sheet):
// with one, a window's player refuses to seek back or change speed.
bool HasFrameOutputs(const Options& options);
// Whether the run is headless: --headless, or an output that makes it so.
bool RunsHeadless(const Options& options);

// The rows of the outputs asked for, in the order they are made: the table's, with the
// directories last.
std::vector<const OutputRow*> OutputsAskedFor(const Options& options);

// The outputs asked for, in that order, so that a refusal leaves nothing made: those made before
// it are undone as they go. Throws HostError.
std::vector<std::unique_ptr<Output>> MakeOutputs(const Options& options, FrameRange range);

}  // namespace host
