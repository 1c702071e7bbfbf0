// The table of outputs.
#include "host/app/output_table.h"

#include <algorithm>

#include "host/output/contact_sheet.h"
#include "host/output/explain_output.h"
#include "host/output/grouped_output.h"
#include "host/output/hash_output.h"
#include "host/output/palette_timeline_output.h"
#include "host/output/png_output.h"
#include "host/video/ffmpeg_command.h"
#include "host/video/recorder.h"

namespace host {
namespace {

// An output of one file made from its name and range alone.
template <typename File>
std::unique_ptr<Output> make_file(const std::string& path, const Options&, FrameRange range) {
  // File must derive from Output and have a constructor taking a path and a range; HashOutput and
  // ExplainOutput are made this way. An output that needs more than that has a maker of its own
  // below.
  return std::make_unique<File>(path, range);
}

// The number of workers comes from DefaultPngWorkers(), not from an option. The Options parameter
// stays, unnamed, because every maker must match the one function-pointer type of OutputRow::make.
std::unique_ptr<Output> make_png(const std::string& path, const Options&, FrameRange range) {
  return std::make_unique<PngOutput>(path, range, DefaultPngWorkers());
}

// Passes on --every, which is 1 unless given. The other options play no part in the picture's
// construction here.
std::unique_ptr<Output> make_timeline(const std::string& path, const Options& options,
                                      FrameRange range) {
  return std::make_unique<PaletteTimelineOutput>(path, range, options.timeline_every);
}

// The format is a template argument because OutputRow::make is a plain function pointer and can
// carry no data. Each instantiation is a function of its own, so --grouped and --captions share
// one class and differ only in the format their rows name.
template <GroupedFormat format>
std::unique_ptr<Output> make_grouped(const std::string& path, const Options&, FrameRange range) {
  return std::make_unique<GroupedOutput>(path, range, format);
}

// The scale goes through as it stands, 0 included, so the meaning of "not given" is left to
// Recorder. The row is a kFile, so path is the name exactly as typed.
std::unique_ptr<Output> make_recorder(const std::string& path, const Options& options,
                                      FrameRange range) {
  return std::make_unique<Recorder>(path, range, options.scale, options.square_pixels);
}

// Only the end of the range is handed over: a range of frames 500 to 900 gives the same sheet as 1
// to 900.
std::unique_ptr<Output> make_sheet(const std::string& path, const Options&, FrameRange range) {
  return std::make_unique<ContactSheet>(path, range.last);
}

// OutputNamesProblem calls this with the name as typed, before any output is made. Only whether
// VideoFormatOf finds a format counts here; the format itself is dropped.
std::string check_video(const std::string& name) {
  if (VideoFormatOf(name)) return "";
  return "--record needs a file name ending in .mp4, .webm, .mkv or .gif, not " + name;
}

// Built on the first call and kept until the program ends. Callers hold spans over the rows and
// pointers to them, so the vector must never grow or be replaced after that. Being a local static,
// it is also ready for another table that is built from it, whichever is initialised first.
const std::vector<OutputRow>& output_table() {
  // The rows are filled by position, in the order of OutputRow's fields, so a new field in the
  // middle shifts everything after it. The rows' order matters too: it sets the order in which
  // outputs are made, directories aside, and which option a clash message names first.
  static const std::vector<OutputRow> table{
      {"--png", "DIR",
       "write frames as indexed PNGs DIR/frame-000001.png ... (pixels are\n"
       "colour indices, the palette is the colour table; text frames 720x400)",
       "The palette's 6-bit components are shown as (c << 2) | (c >> 4).", &Options::png_dir,
       OutputKind::kDirectory, false, make_png, nullptr},
      {"--hashes", "FILE",
       "write one line per frame: \"N MODE HASH\" (XXH3-64 of the shown bytes\n"
       "and the colour table; MODE is 03h or 13h); - is standard output",
       "A terminal, a FIFO or /dev/stdout is written directly, as the frames come.",
       &Options::hashes_file, OutputKind::kFileOrStream, false, make_file<HashOutput>, nullptr},
      {"--explain", "FILE",
       "write the X-ray of every frame as JSON Lines, one object a frame: the\n"
       "colour table's change from the frame before as rotate, step and set\n"
       "operations that rebuild it exactly, and the pixels that changed; -\n"
       "is standard output",
       "Each line is {\"frame\": N, \"mode\": \"13h\", \"ops\": [...], \"pixels\": P, "
       "\"strip_pixels\": S, \"box\": [x0, y0, x1, y1], \"strip_box\": null}. Applied in "
       "order, each to the table the ones before it left, the operations turn the previous "
       "frame's colour table into this frame's; ops is empty when the table did not change, and "
       "the first frame is read against an all-black table. rotate first..last by k: entry i "
       "takes the colour that entry first + ((i - first - k) mod n) held, n = last - first + 1, "
       "k from -16 to 16; step: every component of the range moves by at most one level, to "
       "values, [[r, g, b], ...], 6-bit; set: anything else, to values. pixels and strip_pixels "
       "count the pixels whose colour index changed outside and inside the message strip (rows "
       "180 to 191), box and strip_box the smallest box that holds them, or null.",
       &Options::explain_file, OutputKind::kFileOrStream, false, make_file<ExplainOutput>, nullptr},
      {"--grouped", "FILE",
       "write the X-ray's changes grouped over each chapter as JSON Lines,\n"
       "one object a line the X-ray panel says (\"16-31 fade ...\"), with\n"
       "the fields behind its words; - is standard output",
       "Each line is {\"chapter\": \"scene 8: crossfade\", \"first\": F, \"last\": L, "
       "\"text\": \"...\", \"kind\": \"turn-round\", \"entries\": \"12-63\", \"what\": "
       "\"12-63 fade\", \"cadence\": C, \"count\": N, \"period\": P, \"target\": \"...\", "
       "\"frames\": T, \"at\": [...]}, in the order of the chapters and, within one, of the frames "
       "the lines begin at. first and last are the first and last frame the line describes; text "
       "is the line as the panel says it; kind is one of turn, swap, fade, turn-round, burst, "
       "flash and set; entries the colour table's entries it changes, ranges joined by an en dash "
       "(\"entry 7\", \"16-31\", "
       "\"1-106 and 201-204\"), what the change without its counts; cadence the frames "
       "between two of its changes, the most common gap (0: once); count what the text counts "
       "(turns, swaps, fades, turn-rounds, bursts or flashes); period the frames between swaps, "
       "turn-rounds or bursts (0: none recur); target a fade's target (\"black\", \"white\", "
       "\"grey 32\", \"RGB 63 0 0\", \"the table of frame N\", \"new colours\"), empty for the "
       "other kinds; frames the frames that change as it says; at the frames of a flash, or of a "
       "change that keeps no rhythm, else empty. With --range, only the range's frames are "
       "grouped, and only the chapters it reaches are written. Fields may be added; none changes.",
       &Options::grouped_file, OutputKind::kFileOrStream, false,
       make_grouped<GroupedFormat::kJsonLines>, nullptr},
      {"--captions", "FILE.vtt",
       "write the X-ray's grouped lines as WebVTT captions timed to the run\n"
       "(with --range, to its first frame, as --record's video is): a cue a\n"
       "chapter, each flash a cue of its own; - is standard output",
       "A chapter's cue holds at most two lines of about 42 characters, with durations in "
       "seconds in place of counts; cues may overlap. Beside --record, the captions are the "
       "video's: burn them in with ffmpeg -i v.mp4 -vf subtitles=c.vtt out.mp4, or add them as a "
       "track with ffmpeg -i v.mp4 -i c.vtt -map 0 -map 1 -c copy -c:s mov_text out.mp4 (for .mkv "
       "and .webm, -c:s webvtt).",
       &Options::captions_file, OutputKind::kFileOrStream, false,
       make_grouped<GroupedFormat::kWebVtt>, nullptr},
      {"--palette-timeline", "FILE.png",
       "write the colour table over the run as an RGB PNG: a column a frame,\n"
       "entry 0 at the top, each entry two rows tall, under a band that marks\n"
       "and names the chapters; - is standard output",
       "", &Options::palette_timeline_file, OutputKind::kFileOrStream, false, make_timeline,
       nullptr},
      {"--record", "FILE",
       "encode every frame into a video through the ffmpeg program, the\n"
       "format by the extension: .mp4 (H.264), .webm (VP9), .mkv (lossless\n"
       "H.264 RGB), .gif; tagged at exactly 125875/1796 frames a second, except\n"
       "a GIF, whose delays are whole hundredths: it is resampled to 50 frames\n"
       "a second (2/100 s each), the fastest rate browsers keep",
       "None is dropped or repeated; ffmpeg must be on PATH. Matroska and WebM store times in "
       "whole milliseconds, so their rate is that to within a millionth. Each frame is enlarged "
       "by whole multiples and smoothed once to the size. Ctrl+C, SIGTERM or SIGHUP (unless "
       "ignored, as under nohup) ends the recording with a finished, playable file; an ffmpeg "
       "that has not finished two seconds after it (or at a second Ctrl+C) is stopped, and "
       "nothing is written. The name reaches ffmpeg only as file: and an absolute path, never "
       "as an option or a protocol.",
       &Options::record_file, OutputKind::kFile, false, make_recorder, check_video},
      {"--contact-sheet", "FILE",
       "write a PNG of one frame of every scene and transition, labelled\n"
       "(runs headless; with --range, of those up to its last frame)",
       "", &Options::contact_sheet_file, OutputKind::kFile, true, make_sheet, nullptr},
  };
  return table;
}

// The name is the only sign that an output is wanted, so an option given an empty name counts as
// not given, while "-" counts as a request. row.name is a pointer to a member, which picks the
// row's field out of options.
bool asked_for(const OutputRow& row, const Options& options) {
  return !(options.*row.name).empty();
}

}  // namespace

std::span<const OutputRow> OutputTable() {
  return output_table();
}

// With --hashes - the result is /dev/stdout, but --record - or --png - keeps "-" as an ordinary
// name, since their kinds take no stream. The name checks and MakeOutputs both go through here, so
// they judge and open the same path.
std::string OutputPath(const OutputRow& row, const Options& options) {
  const std::string& name = options.*row.name;
  return name == "-" && row.kind == OutputKind::kFileOrStream ? "/dev/stdout" : name;
}

// Not the opposite of RunsHeadless: with --contact-sheet alone this is false, and with
// --contact-sheet and --hashes together both are true.
bool HasFrameOutputs(const Options& options) {
  return std::ranges::any_of(output_table(), [&](const OutputRow& row) {
    return !row.headless && asked_for(row, options);
  });
}

bool RunsHeadless(const Options& options) {
  return options.headless || std::ranges::any_of(output_table(), [&](const OutputRow& row) {
           return row.headless && asked_for(row, options);
         });
}

// The pointers lead into the static table, so they stay good after the call and are never null.
// The result is empty when no output is asked for.
std::vector<const OutputRow*> OutputsAskedFor(const Options& options) {
  std::vector<const OutputRow*> rows;
  // The first pass takes the files and streams, the second the directories. A row fits exactly one
  // pass, so none comes twice: --png, --hashes and --record together give --hashes, --record,
  // --png, although --png is the table's first row.
  for (const bool directories : {false, true}) {
    for (const OutputRow& row : output_table()) {
      if (asked_for(row, options) && (row.kind == OutputKind::kDirectory) == directories) {
        rows.push_back(&row);
      }
    }
  }
  return rows;
}

// Names are not checked here; OutputNamesProblem has to have passed them first. When a maker
// throws, the vector is destroyed on the way out, and with it each output already made, the latest
// directory or file included only if its maker had returned.
std::vector<std::unique_ptr<Output>> MakeOutputs(const Options& options, FrameRange range) {
  std::vector<std::unique_ptr<Output>> outputs;
  for (const OutputRow* row : OutputsAskedFor(options))
    outputs.push_back(row->make(OutputPath(*row, options), options, range));
  return outputs;
}

}  // namespace host
