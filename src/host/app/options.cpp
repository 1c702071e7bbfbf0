// The command line: the table of options, the parser that reads it, and the help it prints.
#include "host/app/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "driver/entry.h"
#include "host/app/output_table.h"
#include "player/frame_time.h"
#include "player/keys.h"
#include "player/look.h"

namespace host {
namespace {

const std::string kDemoLast = std::to_string(kDemoFrames);

// The whole text must be digits: "12x" fails because the scan stops before the end, and a number
// beyond 64 bits fails through ec. No sign or blank is accepted. A failed call may still have
// written value ("12x" leaves 12), so callers must give up on false rather than go on with it.
bool parse_number(const std::string& text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// "1/4, 1/2, 1, 2 or 4": the player's speeds, as --speed takes them.
std::string speed_list() {
  std::string list;
  for (std::size_t i = 0; i < player::kSpeeds.size(); ++i) {
    const player::Speed s = player::kSpeeds[i];
    // The last speed is joined with " or ", the ones between with a comma.
    if (i > 0) list += i + 1 == player::kSpeeds.size() ? " or " : ", ";
    list += std::to_string(s.num);
    // Whole speeds print without a denominator, so 2/1 shows as 2.
    if (s.den == 1) continue;
    list += '/';
    list += std::to_string(s.den);
  }
  return list;
}

// 0.25, 1/4, 2 and the like; -1 when the text is not one of the player's speeds.
int parse_speed(const std::string& text) {
  const auto slash = text.find('/');
  double speed = 0;
  if (slash != std::string::npos) {
    std::uint64_t num = 0, den = 0;
    // Both sides must be whole numbers, so "1/" and "/2" fail on their empty half, and a zero
    // denominator is turned away before the division. Only the quotient goes on, so 2/4 means the
    // same as 1/2.
    if (!parse_number(text.substr(0, slash), num) || !parse_number(text.substr(slash + 1), den) ||
        den == 0) {
      return -1;
    }
    speed = static_cast<double>(num) / static_cast<double>(den);
  } else {
    // Only the plain decimal forms: no leading blank or sign, no hexadecimal, whatever the
    // locale.
    const char* end = text.data() + text.size();
    // The fixed format leaves an exponent unread: "5e-1" stops after the 5, ptr is then short of
    // the end, and the text is refused.
    auto [ptr, ec] = std::from_chars(text.data(), end, speed, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end) return -1;
  }
  return player::SpeedIndex(speed);
}

// What a switch sets, and what an option whose value is a name sets.
template <bool Options::*field>
std::string set_switch(Options& options, const std::string&) {
  // The member is a template argument, so each switch gets a function of its own with the
  // signature the table's setters share. The value is ignored, and giving the switch again changes
  // nothing.
  options.*field = true;
  return "";
}

// Checks nothing itself: ParseOptions has already refused an empty value, and main checks the
// names for clashes later.
template <std::string Options::*field>
std::string set_name(Options& options, const std::string& name) {
  options.*field = name;
  return "";
}

// An output's name. "-" is standard output, as the usual tools take it, for an output that may
// go to a stream; for any other it would be a name easily mistaken for that.
std::string set_output(const OutputRow& row, Options& options, const std::string& name) {
  // Only the exact name "-" is special; "./-" passes as an ordinary file name, as the message
  // suggests.
  if (name == "-" && row.kind != OutputKind::kFileOrStream) {
    return std::string(row.option) + " cannot write to standard output; give it a " +
           (row.kind == OutputKind::kDirectory ? "directory" : "file") +
           " name (./- for one named -)";
  }
  // The row carries a pointer to its own member of Options, so this one function stores the name
  // of every output.
  options.*row.name = name;
  return "";
}

std::string set_every(Options& options, const std::string& text) {
  // The number is parsed straight into options, so a refused value may stay there. That does no
  // harm as long as the returned message ends the parse, as it does in ParseOptions.
  if (!parse_number(text, options.timeline_every) || options.timeline_every == 0 ||
      options.timeline_every > kDemoFrames) {
    return "--every takes a whole number of frames from 1 to " + kDemoLast;
  }
  // Kept apart from the number so that combine can tell an --every that was given from the default
  // and ask for --palette-timeline with it.
  options.every_given = true;
  return "";
}

std::string set_range(Options& options, const std::string& text) {
  const std::string usage =
      "--range takes FIRST-LAST, frames from 1 to the last, " + kDemoLast + " (for example 1-600)";
  // A frame alone is a range of that one frame.
  const auto dash = text.find('-');
  // Three forms pass through here. "1-600" splits into 1 and 600; "300-" leaves last empty; "300"
  // has no dash, so substr takes the whole text and last repeats it. "-600" has an empty first and
  // is refused below.
  const std::string first = text.substr(0, dash);
  const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
  if (!parse_number(first, options.first_frame) || options.first_frame == 0) return usage;
  // The largest value stands for an open end and remains when LAST is left out. It has to be set
  // on each call, so that a later "300-" does not keep the LAST of an earlier --range.
  options.last_frame = UINT64_MAX;
  if (!last.empty() &&
      (!parse_number(last, options.last_frame) || options.last_frame < options.first_frame)) {
    return usage;
  }
  // Only FIRST is held to the demo's length. A LAST beyond it is accepted, and the run then ends
  // with the demo.
  if (options.first_frame > kDemoFrames) {
    return "--range starts after the demo's last frame, " + kDemoLast;
  }
  options.range_given = true;
  return "";
}

// A frame from 1 to the last, or the time m:ss.mmm at which it shows.
bool parse_frame(const std::string& text, std::uint64_t& frame) {
  // frame is written only on success, unlike the value in parse_number.
  const std::optional<std::uint64_t> parsed = player::ParseFrameOrTime(text);
  if (!parsed || *parsed > kDemoFrames) return false;
  frame = *parsed;
  return true;
}

// The last moment the last frame is on screen, the latest time that names a frame.
const std::string kLastTime = player::LastTimeText(kDemoFrames);

std::string set_start(Options& options, const std::string& text) {
  // A start_frame of 0 means that no start was given; combine_start and combine_loop both rely on
  // that.
  if (!parse_frame(text, options.start_frame)) {
    return "--start takes a frame from 1 to " + kDemoLast + " or a time m:ss.mmm up to " +
           kLastTime;
  }
  return "";
}

std::string set_loop(Options& options, const std::string& text) {
  options.loop = true;
  // Zero for both ends means the whole run. Clearing them first lets a bare --loop after "--loop
  // 100-200" widen the loop to the whole run again.
  options.loop_first = options.loop_last = 0;
  if (text.empty()) return "";
  // The first dash splits the pair, which works for times too, as m:ss.mmm has none: "0:30-1:00"
  // gives "0:30" and "1:00".
  const auto dash = text.find('-');
  if (dash == std::string::npos || !parse_frame(text.substr(0, dash), options.loop_first) ||
      !parse_frame(text.substr(dash + 1), options.loop_last)) {
    return "--loop takes A-B, frames from 1 to " + kDemoLast +
           " or times m:ss.mmm (for example 0:30-1:00), or nothing for the whole run";
  }
  // Equal ends are allowed and loop a single frame. For "500-100" the message offers the two texts
  // swapped, "100-500", in the form they were typed.
  if (options.loop_last < options.loop_first) {
    return "--loop " + text + " ends before it begins; give its first frame first (" +
           text.substr(dash + 1) + "-" + text.substr(0, dash) + ")";
  }
  return "";
}

std::string set_speed(Options& options, const std::string& text) {
  // A failed parse leaves -1 in speed_index, which is no index at all; the message returned next
  // keeps the options from being used.
  options.speed_index = parse_speed(text);
  if (options.speed_index < 0) return "--speed takes " + speed_list() + " (or 0.25, 0.5)";
  options.speed_given = true;
  return "";
}

std::string set_scale(Options& options, const std::string& text) {
  // Read into 64 bits and checked before it is narrowed, so that a huge number cannot wrap into
  // the accepted range.
  std::uint64_t n = 0;
  if (!parse_number(text, n) || n < 1 || n > 16) return "--scale takes a whole number from 1 to 16";
  options.scale = static_cast<int>(n);
  return "";
}

std::string set_aspect(Options& options, const std::string& text) {
  if (text != "4:3" && text != "1:1") return "--aspect takes 4:3 or 1:1";
  // Assigned both ways rather than only set, so that a later "4:3" undoes an earlier "1:1".
  options.square_pixels = text == "1:1";
  return "";
}

// Text in lines of at most 69 columns, broken at spaces, as --help shows an option's help.
std::string wrapped(std::string_view text) {
  constexpr std::size_t kWidth = 69;
  std::string lines, line;
  while (!text.empty()) {
    // Without a further blank find returns npos, and min turns that into the rest of the text, the
    // last word.
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    // Drops the word and the blank after it; the last word has no blank, and min keeps the cut
    // within the text.
    text.remove_prefix(std::min(end + 1, text.size()));
    // The 1 is the blank that would join the word on. A line of 66 takes a word of 2 (69 columns)
    // but not one of 3 (70). A word longer than the width is not broken and gets a line of its
    // own.
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      lines += line + "\n";
      line.clear();
    }
    line.append(line.empty() ? "" : " ").append(word);
  }
  // The last line has no line break after it, so a caller that goes on must add one, as the
  // --range help does.
  return lines + line;
}

// "--png, --hashes, --explain, --palette-timeline and --record": the outputs that take the
// frames in order, which a range limits.
std::string frame_outputs() {
  std::vector<std::string_view> names;
  for (const OutputRow& row : OutputTable()) {
    // Outputs marked headless are left out of the list, so the --range help does not promise to
    // limit them.
    if (!row.headless) names.push_back(row.option);
  }
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i)
    list.append(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ").append(names[i]);
  return list;
}

// What a look does and its key ("...; key S"), from the look table and the key table.
std::string look_help(const player::LookRow& look) {
  std::string text = std::string(look.help) + "; key ";
  for (const player::KeyBinding& binding : player::KeyBindings()) {
    // The first binding with the look's action supplies the key, so the help follows a change in
    // the key table.
    if (binding.action == look.action) return text.append(binding.key);
  }
  return text;
}

// The look with an option of its own, by that option.
const player::LookRow& look_of(std::string_view option) {
  // The result is used without a test for the end, so the option passed must be one that a row of
  // the look table names. A look without an option has a null there, which must be ruled out
  // before the comparison.
  return *std::ranges::find_if(player::Looks(), [&](const player::LookRow& look) {
    return look.option != nullptr && option == look.option;
  });
}

// The looks --look names (those without an option of their own).
std::vector<const player::LookRow*> named_looks() {
  std::vector<const player::LookRow*> looks;
  for (const player::LookRow& look : player::Looks()) {
    if (look.option == nullptr) looks.push_back(&look);
  }
  return looks;
}

// "sharp|scanlines"; "sharp (default), or scanlines: each row ...; key S"; and the manual's.
const char* look_values() {
  // The function hands out a bare pointer, so the text has to outlive the call; being static, it
  // is built once and stays.
  static const std::string values = [] {
    std::string text(player::kSharp);
    for (const player::LookRow* look : named_looks())
      text.append("|").append(look->name);
    return text;
  }();
  return values.c_str();
}
std::string look_option_help() {
  const std::vector<const player::LookRow*> looks = named_looks();
  std::string text = std::string(player::kSharp) + " (default)";
  for (std::size_t i = 0; i < looks.size(); ++i) {
    // With a single named look the list reads "sharp (default), or NAME: ..."; with more, only the
    // last gets the "or".
    text.append(i + 1 == looks.size() ? ", or " : ", ").append(looks[i]->name).append(": ");
    text += look_help(*looks[i]);
  }
  return wrapped(text);
}
std::string look_option_manual() {
  std::string text;
  for (const player::LookRow* look : named_looks())
    text.append(look->manual).append(" ");
  return text + "Like the overlay, the look never reaches --png, --hashes or --record.";
}

std::string set_integer_scale(Options& options, const std::string&) {
  // The flag lies in the look inside Options, which a pointer to a member of Options itself cannot
  // name, so set_switch does not serve here.
  options.look.whole_multiples = true;
  return "";
}

// "sharp", or the name of a look that has no option of its own: that look alone of those.
std::string set_look(Options& options, const std::string& text) {
  std::string names(player::kSharp);
  bool known = text == player::kSharp;
  // This pass only checks the name and collects the valid ones for the message; nothing in options
  // changes until the name is known.
  for (const player::LookRow& look : player::Looks()) {
    if (look.option != nullptr) continue;
    known = known || text == look.name;
    names.append(" or ").append(look.name);
  }
  if (!known) return "--look takes " + names;
  // Every look without its own option is set to whether it was named, so a later --look replaces
  // an earlier one and "sharp" turns them all off. Looks with an option, such as --integer-scale,
  // keep their state.
  for (const player::LookRow& look : player::Looks()) {
    if (look.option == nullptr) options.look.*(look.on) = text == look.name;
  }
  return "";
}

// The options but the outputs', in the order --help lists them.
const std::vector<OptionSpec>& other_options() {
  // Built on the first call, which must come after kDemoLast and kLastTime are initialised, as the
  // texts quote them. A row holds the name, alias, value, help, manual text and setter. An empty
  // value makes a switch, and one that starts with "[" may be left out. A line break in the help
  // is kept by --help and becomes a blank in the manual.
  static const std::vector<OptionSpec> table{
      {"--data", "", "DIR",
       "read the twelve data files mirran.000 to mirran.011 from DIR\n"
       "(default: the current directory when it holds them, else the\n"
       "data installed with the program, or the data its build wrote)",
       "When none of them holds the files, one line on standard error names the directories "
       "searched. A DIR that does not exist or is no directory is refused before the run, "
       "status 1; one that lacks a file ends with the run time's report, status 2.",
       set_name<&Options::data_dir>},
      {"--headless", "", "", "no window; run on a virtual clock as fast as the machine allows", "",
       set_switch<&Options::headless>},
      {"--every", "", "N",
       "with --palette-timeline, one column every N frames (the range's first\n"
       "frame, then every Nth)",
       "", set_every},
      {"--range", "", "FIRST-LAST",
       wrapped("only frames FIRST to LAST for " + frame_outputs() +
               " (FIRST- runs to the end, FIRST alone is that one frame); the demo still runs "
               "from its start and ends after LAST;") +
           "\nthe last frame of the demo is " + kDemoLast,
       "Headless, the frames before the range take no time.", set_range},
      {"--start", "", "FRAME|TIME",
       "the window begins at that frame, or at the frame on screen at TIME\n"
       "(m:ss.mmm, or seconds s.mmm), the demo run up to it unseen; with\n"
       "outputs or headless and no --range, the frame the outputs begin with",
       "A time names the frame on screen at that moment: 0:10 (or 10.0) is frame 701, 6:03.552 "
       "to " +
           kLastTime +
           " the last. The fraction may be shorter or left out; after minutes the seconds are "
           "two digits. Headless with --range as well it is an error. With a range the start may "
           "not lie after "
           "its last frame, where the run ends, nor, with outputs, after its first.",
       set_start},
      {"--loop", "", "[A-B]",
       "the window plays the whole run again and again, or frames A to B\n"
       "(frames or times m:ss.mmm), beginning at A unless --start says",
       "For a window left running at a show or as a screen saver. Each pass shows exactly the "
       "frames of a straight run. A comes before B; begun after B (--start), the run plays on "
       "to its end, then loops. Not with --headless or an output, which take every frame once.",
       set_loop},
      {"--paused", "", "", "the window begins paused", "", set_switch<&Options::paused>},
      {"--speed", "", "X",
       "the window plays at " + speed_list() + " times the real speed\n(0.25 and 0.5 too)", "",
       set_speed},
      {"--scale", "", "N",
       "window or video size: N times 320x240 (4:3) or 320x200 (1:1); a video\n"
       "is 960x720 unless told, a GIF 640x480, the least at which the text\n"
       "screen reads",
       "", set_scale},
      {"--aspect", "", "4:3|1:1",
       "4:3 as a 1990s monitor showed 320x200 (default), or square pixels", "", set_aspect},
      {"--fullscreen", "", "", "start in borderless full screen",
       "The picture is letterboxed into the whole display. Where no window manager honours the "
       "request (a bare X server such as Xvfb), the window is moved and resized over the display "
       "by the program itself.",
       set_switch<&Options::fullscreen>},
      {"--integer-scale", "", "", wrapped(look_help(look_of("--integer-scale"))),
       std::string(look_of("--integer-scale").manual) +
           " Like the overlay, it never reaches --png, --hashes or --record.",
       set_integer_scale},
      {"--look", "", look_values(), look_option_help(), look_option_manual(), set_look},
      {"--stats", "", "",
       "at the end, print frames (of the range), emulated seconds, wall\n"
       "seconds and speed on standard error; the window adds a line of the\n"
       "frames presented, what draws them (surface or renderer, whether\n"
       "OpenGL is loaded), the display's rate, the wake-up\n"
       "lateness (p50, p99, worst) and the emulation's share of a core",
       "", set_switch<&Options::stats>},
      {"--help", "-h", "", "print this help and exit", "", set_switch<&Options::help>},
      {"--version", "", "", "print the version and exit", "", set_switch<&Options::version>},
  };
  return table;
}

// Every option: the outputs', from the output table, after --headless.
const std::vector<OptionSpec>& option_table() {
  static const std::vector<OptionSpec> table = [] {
    std::vector<OptionSpec> options = other_options();
    // The --headless row is the anchor for the outputs, so it must stay in the table above; the
    // insertion below steps past it without a test.
    auto at = std::find_if(options.begin(), options.end(), [](const OptionSpec& option) {
      return std::string_view(option.name) == "--headless";
    });
    // Each insertion returns the place of the new row, and the next goes right after it. That
    // keeps the output table's order and also renews the iterator, which a growing vector would
    // leave invalid. These rows have no setter but a pointer to their output row, by which
    // ParseOptions knows to call set_output.
    for (const OutputRow& row : OutputTable())
      at = options.insert(at + 1, {row.option, "", row.value, row.help, row.manual, nullptr, &row});
    return options;
  }();
  return table;
}

const OptionSpec* find_option(const std::string& arg) {
  for (const OptionSpec& option : option_table()) {
    // Names match whole: there are no abbreviations, and "--png=DIR" is an unknown option.
    if (arg == option.name || arg == option.alias) return &option;
  }
  return nullptr;
}

// Where --start and a window's or a headless run's first frame meet; an error when they can't.
std::string combine_start(Options& options, bool headless) {
  if (options.start_frame == 0) return "";
  if (headless) {
    // Headless, --start is turned into the first frame of the range, so the two would compete for
    // the same field.
    if (options.range_given) {
      return "--start and --range both give a headless run's first frame; use one";
    }
    options.first_frame = options.start_frame;
  } else if (options.range_given && options.start_frame > options.last_frame) {
    return "--start is after the last frame of --range, where the run ends";
  } else if (HasFrameOutputs(options)) {
    // In a window with outputs and no range, the outputs begin where the window does. With --range
    // 100-300, a start at 50 is fine, as frame 100 is still to come, but one at 200 is refused
    // because frames 100 to 199 would never reach the outputs.
    if (!options.range_given) {
      options.first_frame = options.start_frame;
    } else if (options.start_frame > options.first_frame) {
      return "--start is after the first frame of --range, which the outputs would miss";
    }
  }
  return "";
}

// A loop is the window's, without outputs, and within a range's end.
std::string combine_loop(Options& options, bool headless) {
  if (!options.loop) return "";
  if (headless || HasFrameOutputs(options)) {
    return "--loop is for the window without outputs, which take every frame once";
  }
  // With --range 1-300, a loop 100-400 is refused. A bare --loop has 0 as its last frame and
  // passes.
  if (options.range_given && options.loop_last > options.last_frame) {
    return "--loop ends after the last frame of --range, where the run ends";
  }
  // An explicit --start wins over the loop's first frame. For a bare --loop this copies a 0, which
  // still means that no start was given.
  if (options.start_frame == 0) options.start_frame = options.loop_first;
  return "";
}

// What the options mean together; an error when they cannot all hold.
std::string combine(Options& options) {
  if (options.every_given && options.palette_timeline_file.empty()) {
    return "--every thins the columns of --palette-timeline; give that too";
  }
  // Decided once from all the options and handed to both checks below, so that they agree on what
  // counts as headless.
  const bool headless = RunsHeadless(options);
  if (headless && (options.paused || options.speed_given)) {
    return "--paused and --speed are for the window; leave out --headless";
  }
  // The loop comes first because it may fill in start_frame, which combine_start then checks
  // against the range. If both would fail, the loop's message is the one shown.
  const std::string loop = combine_loop(options, headless);
  return loop.empty() ? combine_start(options, headless) : loop;
}

// "  --data DIR          read ...": the names, then the help's lines in a column of their own.
std::string help_entry(const OptionSpec& option) {
  // Names that leave at least two blanks before column 22 share a line with the help. "  --range
  // FIRST-LAST" is 20 long and just fits; anything longer stands alone, and its help starts on the
  // next line, indented as far.
  constexpr std::size_t kColumn = 22;
  std::string names = std::string("  ") + option.name;
  if (option.alias[0] != '\0') names += std::string(", ") + option.alias;
  if (option.value[0] != '\0') names += std::string(" ") + option.value;
  std::string text = names.size() + 2 <= kColumn ? names + std::string(kColumn - names.size(), ' ')
                                                 : names + "\n" + std::string(kColumn, ' ');
  // Each line break in the help is followed by the indent, so continuation lines stay in the
  // help's column.
  for (const char c : option.help)
    text += c == '\n' ? "\n" + std::string(kColumn, ' ') : std::string(1, c);
  return text + "\n";
}

}  // namespace

// The span looks into a table that is built once and never changed, so it stays valid after the
// call. The parser, the help and the manual page all read this same list.
std::span<const OptionSpec> OptionTable() {
  return option_table();
}

// Stops at the first error and leaves in options whatever was set before it, so a caller must look
// at error before using them.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  // Filled by options with a required value and consulted for the outputs only, to catch one that
  // is named twice.
  std::vector<const OptionSpec*> given;
  for (std::size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    const OptionSpec* option = find_option(args[i]);
    if (option == nullptr) {
      result.error = "unknown option " + args[i] + " (see quentaribol --help)";
      break;
    }
    std::string value;
    // The bracket in the table's value text, as in "[A-B]", is more than notation for the reader:
    // it selects this branch.
    const bool may_leave_out = option->value[0] == '[';
    if (may_leave_out) {
      // The next argument is taken only if it is not empty and does not look like an option.
      // "--loop 0:30-1:00" uses both, while "--loop --paused" leaves value empty and reads
      // --paused on the next turn.
      if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') value = args[++i];
    } else if (option->value[0] != '\0') {
      // A required value is taken whatever it starts with, which is how "-" reaches set_output as
      // a name.
      if (i + 1 >= args.size()) {
        result.error = "option " + args[i] + " needs a value";
        break;
      }
      // An empty name would leave the option unset: the output asked for would be silently
      // missing.
      if (args[i + 1].empty()) {
        result.error = "option " + args[i] + " was given an empty " + option->value +
                       "; give one (see quentaribol --help)";
        break;
      }
      // So would the first of two names for one output, the second taking its place. Any
      // other option may come again, the last one counting, as a wrapper's defaults are
      // overridden.
      if (option->output != nullptr &&
          std::find(given.begin(), given.end(), option) != given.end()) {
        result.error = std::string("option ") + option->name + " is given twice; give it once";
        break;
      }
      given.push_back(option);
      // Steps over the value as well, so that the loop does not read it as an option.
      value = args[++i];
    }
    // Outputs have a null apply and must take the first branch. An empty string back means
    // success; any other text ends the loop through its condition.
    result.error = option->output != nullptr ? set_output(*option->output, result.options, value)
                                             : option->apply(result.options, value);
  }
  // Run only after every argument has been read, so the order of the options on the command line
  // does not affect which combinations are refused.
  if (result.error.empty()) result.error = combine(result.options);
  return result;
}

std::string HelpText() {
  std::string text =
      "Usage: quentaribol [OPTION]...\n"
      "Plays the QUENTARIBOL palette demo at the VGA's 70.086 Hz, in a window or headless.\n\n";
  for (const OptionSpec& option : option_table())
    text += help_entry(option);
  // The raw string opens with a line break, which makes the blank line between the option list and
  // the text below it.
  return text + R"(
In the window a click on the timeline seeks there, a click on an entry of the palette
view marks it (its pixels blink), and F12 writes the frame on screen, without what the
player draws over it, as quentaribol-frame-NNNNNN.png (NNNNNN its number) in the
current directory; Shift+F12 writes what the screen shows (the scaled picture in its
look, with what the player draws over it) as an RGB quentaribol-screen-NNNNNN.png
there. Started from the desktop's menu (no terminal, in the home or a directory it may
not write), the saves go to the pictures directory (xdg-user-dir PICTURES, else
~/Pictures, else the home); the information line says where each went, the help card
where they go. G opens a prompt that takes a frame or a time m:ss.mmm and goes
there; L marks a loop's start, then its end, then clears it, and Shift+L loops the
whole run instead. While an output is attached, seeking, loops and speed changes are
refused.
Ctrl+C, SIGTERM or SIGHUP quits too; a video being recorded is finished and plays (an
ffmpeg that has not finished 2 s later is stopped). A recording or a headless run shows
its progress on standard error when that is a terminal.
Files are written whole, under a temporary name renamed at the end; a directory, device,
FIFO or socket under an output's name is refused (--hashes may write to a stream); no two
outputs may share a name, nor an output and a data file, and every name is checked before
any output is made.
Exit status: 0 after the demo or a quit; the run-time error number (2, 5, 100, 201, 203)
whenever the demo ends with one; else 1 for a bad option, no display, ffmpeg missing or
failing, or an output that cannot be written.

Keys in the window:
)" + player::HelpLinesText();
}

std::string VersionText() {
  // QB_VERSION must be defined as a quoted string literal, since it is joined to its neighbours at
  // compile time.
  return "quentaribol " QB_VERSION "\n";
}

}  // namespace host
