// The web host's one door to the page: every call between the C++ side and the page's
// JavaScript (src/web/page/) goes through here, so the rest of the host is plain C++.
//
// The page queues what the user and scripts ask for as commands; the host takes them at every
// wake-up. The host hands the page
// pictures to draw and tells it what it did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace web {

// The page queues each command as its name (page_names.h) and up to three numbers and a text;
// the program tells the page the numbers of the names at start.
enum class CommandKind : int {
  kNone = 0,
  kPlay = 1,
  kPause = 2,
  kKey = 3,       // the key of that name (page_names.h)
  kButton = 4,    // the button of that name
  kSeek = 5,      // to a frame
  kSpeed = 6,     // times normal: one of player::kSpeeds, or nothing
  kHidden = 7,    // the tab was hidden, or shown again
  kHashes = 8,    // hash lines of frames first to last, for a request
  kLoadData = 9,  // the page wrote the files into /user: play them
  kBuiltIn = 10,  // back to the built-in art
  kPointer = 11,  // the pointer over the canvas, or it left
  kClick = 12,    // a click or a tap
  kSquare = 13,   // the picture's shape: square pixels, or 4:3
  kClip = 14,     // the frames first to last, one by one, for a request (a saved clip)
  kStill = 15,    // the frame on screen as shown, without the blink of a marked entry
  kLook = 16,     // the looks named (player::LookNamed: "whole scanlines")
};

// Where the page puts the files dropped on it.
inline constexpr const char* kUserDataDirectory = "/user";

// A command with what it carries; the fields its kind does not use stay as they are here.
struct Command {
  CommandKind kind = CommandKind::kNone;
  std::string name;            // kKey, kButton, kLook
  double frame = 0;            // kSeek
  double speed = 0;            // kSpeed
  bool hidden = false;         // kHidden
  bool square_pixels = false;  // kSquare
  double first = 0, last = 0;  // kHashes, kClip: the frames
  int request = 0;             // kHashes, kClip, kStill: the id its answer goes back with
  double x = 0, y = 0;         // kPointer, kClick: in the canvas's device pixels
  bool inside = false;         // kPointer: over the canvas (false: it left)
};

// The next command queued by the page, or kNone.
Command TakeCommand();

// performance.now(), in milliseconds.
double NowMs();

// Yields to the browser until its next animation frame, or until the page queues a command.
void WaitForTurn();

// Draws width x height pixels (bytes r, g, b, a) of frame `number` on the canvas.
void Present(const std::uint8_t* rgba, int width, int height, std::uint64_t number);

// The canvas in device pixels, and where the picture lies on it as last placed.
struct CanvasLayout {
  int width = 0, height = 0;
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const CanvasLayout&) const = default;
};
CanvasLayout TakeLayout();
// Where the page draws the picture from now on (the player's letterbox rectangle) and the rows
// of it the look shades (ShadedRowsText); it draws again at once.
void PlacePicture(int x, int y, int w, int h, std::string_view shaded_rows);

// The layer over the picture: width x height pixels (r, g, b, a, the canvas's size) of which the
// rectangle x, y, w, h is new; or nothing over the picture.
void PresentOverlay(const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h);
void ClearOverlay();

// The keys the page hands on (one name a line), those it hands on again while they are held,
// and those it toggles full screen with itself.
void SetKeys(std::string_view names, std::string_view repeating_names,
             std::string_view full_screen_names);
// The player's speeds (one a line, times normal) and the command names with their numbers
// ("seek 5", one a line): what the page sends in.
void SetTransport(std::string_view speeds, std::string_view commands);
// The choices of the page's control of looks (LookChoices): what each names, a tab, what it
// shows; one a line.
void SetLooks(std::string_view choices);
// The data files' names, one a line: the names the page takes of the files dropped on it.
void SetDataNames(std::string_view names);
// The frames of a whole run, to which the page's seeks and hash requests reach.
void SetRunFrames(std::uint64_t frames);

// What the transport is doing, for the page's controls and window.quentaribol.
struct State {
  std::uint64_t frame = 0;  // on screen
  bool paused = false;
  int speed_index = 0;
  bool ended = false;
  bool seeking = false;  // a seek's replay runs: the frame on screen is the one before it
  // The loop's ends, 0 when there is none; the chapter on screen's first and last frames.
  std::uint64_t loop_first = 0, loop_last = 0;
  std::uint64_t chapter_first = 0, chapter_last = 0;
  std::string_view speed, time, chapter;  // as the player writes them
};
void ReportState(const State& state);

// The X-ray panel's text (lines), for window.quentaribol.xray(); and a file the page offers as
// a download.
void ReportXray(std::string_view text);
void OfferDownload(std::string_view name, std::string_view text);

// A run ended with status `status`: `text` is the run time's report of its error, or what failed
// when the host itself failed.
void ReportError(int status, std::string_view text);
// A new run has started on the built-in art or on the dropped files.
void ReportRunStarted(bool built_in);

// Answers a kHashes request: the lines, or why there are none (`failure`): the run time's report
// when the run failed (status), else what went wrong.
void ResolveHashes(int request, std::string_view lines);
void RejectHashes(int request, int status, std::string_view failure = {});

// A frame of a kClip request (bytes r, g, b, a), in order. True when the page asks the program
// to wait for it (WaitForClip) before the next: its encoder is behind, or the page is due an
// event.
bool ClipFrame(int request, const std::uint8_t* rgba, int width, int height, std::uint64_t number);
// Yields to the browser until the page is ready for more of a clip.
void WaitForClip();
// The end of a kClip request: every frame handed on (status 0, no failure), or why not: the run
// time's report when the run failed (status), else what went wrong.
void ClipEnded(int request, int status, std::string_view failure = {});

// Answers a kStill request: the frame on screen, or width 0 before the first.
void Still(int request, const std::uint8_t* rgba, int width, int height, std::uint64_t number);

// The check of the files dropped on the page, before they play: the lines of
// `quentaribol-assets check`, and the error the demo would stop with first (0: none).
void ReportFindings(std::string_view lines, int status);

}  // namespace web
