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

enum class CommandKind : int {
  kNone = 0,
  kPlay = 1,
  kPause = 2,
  kKey = 3,       // the key named by the text (see page_names.h)
  kButton = 4,    // the button named by the text
  kSeek = 5,      // to frame a
  kSpeed = 6,     // the player's speed a (an index of player::kSpeeds)
  kHidden = 7,    // the tab was hidden (a = 1) or shown again (a = 0)
  kHashes = 8,    // hash lines of frames a to b, for request id c
  kLoadData = 9,  // the page wrote the files into /user: play them
  kBuiltIn = 10,  // back to the built-in art
  kPointer = 11,  // the pointer at device pixel (a, b) of the canvas (c = 1), or it left (c = 0)
  kClick = 12,    // a click or a tap at device pixel (a, b)
};

// Where the page puts the files dropped on it.
inline constexpr const char* kUserDataDirectory = "/user";

struct Command {
  CommandKind kind = CommandKind::kNone;
  double a = 0, b = 0, c = 0;
  std::string text;
};

// The next command queued by the page, or kNone.
Command TakeCommand();

// performance.now(), in milliseconds.
double NowMs();

// Yields to the browser until its next animation frame.
void WaitForAnimationFrame();

// Draws width x height pixels (bytes r, g, b, a) of frame `number` on the canvas.
void Present(const std::uint8_t* rgba, int width, int height, std::uint64_t number);

// The canvas in device pixels, and where the picture lies on it.
struct CanvasLayout {
  int width = 0, height = 0;
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const CanvasLayout&) const = default;
};
CanvasLayout TakeLayout();

// The layer over the picture: width x height pixels (r, g, b, a, the canvas's size) of which the
// rectangle x, y, w, h is new; or nothing over the picture.
void PresentOverlay(const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h);
void ClearOverlay();

// The keys the page hands on (one name a line), and those it toggles full screen with itself.
void SetKeys(std::string_view names, std::string_view full_screen_names);
// The frames of a whole run, to which the page's seeks and hash requests reach.
void SetRunFrames(std::uint64_t frames);

// What the transport is doing, for the page's controls and window.quentaribol.
struct State {
  std::uint64_t frame = 0;  // on screen
  bool paused = false;
  int speed_index = 0;
  bool ended = false;
  std::string_view speed, time, chapter;  // as the player writes them
};
void ReportState(const State& state);

// A run ended with run-time error `status`; its report is the last line the program printed.
void ReportError(int status);
// A new run has started on the built-in art or on the dropped files.
void ReportRunStarted(bool built_in);

// Answers a kHashes request: the lines, or the run time's report when the run failed.
void ResolveHashes(int request, std::string_view lines);
void RejectHashes(int request, int status);

}  // namespace web
