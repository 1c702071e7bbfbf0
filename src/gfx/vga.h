// The emulated VGA adapter: the demo's only view of the display.
//
// What the demo's graphics code sees, as on the PC:
//   BIOS int 10h, ah = 00h   SetMode(03h | 13h): clears the screen, loads the default colour table
//   A000:0000                GraphicsMemory(): 64000 bytes, one colour index a pixel (mode 13h)
//   B800:0000                TextMemory(): 80 x 25 cells of character and attribute (mode 03h)
//   port 3C7h (write)        DAC read index: the entry that the next reads of 3C9h return
//   port 3C8h (write)        DAC write index: the entry that the next writes of 3C9h set
//   port 3C9h (read/write)   DAC data: red, green, blue in turn, 6 bits each (writes are masked);
//                            after the third access the index moves on to the next entry
//   port 3DAh bit 3          the vertical retrace; WaitForRetrace() stands for the polling loop
//
// The display refreshes at 25.175 MHz / (800 x 449) = 125875/1796 Hz (about 70.086 Hz). Frame N
// (from 1) is the picture shown between retrace N - 1 and retrace N: at every retrace the adapter
// takes a snapshot of what is displayed (mode, memory, colour table), lets the clock pace it and
// hands it to the back end, all before the waiting routine returns and writes anything.
//
// The host plugs in a Clock (virtual for headless runs and tests, real time for the window) and
// a Backend (window, PNG files, hashes, video); the demo's code never sees either.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vga {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kScreenBytes = kScreenWidth * kScreenHeight;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kTextBytes = kTextColumns * kTextRows * 2;
inline constexpr int kCellWidth = 9;  // pixels of a text cell as the VGA shows it
inline constexpr int kCellHeight = 16;
inline constexpr int kTextWidth = kTextColumns * kCellWidth;  // 720
inline constexpr int kTextHeight = kTextRows * kCellHeight;   // 400
inline constexpr int kDacBytes = 768;

inline constexpr std::uint8_t kModeText = 0x03;
inline constexpr std::uint8_t kModeGraphics = 0x13;

inline constexpr std::uint16_t kDacReadIndex = 0x3C7;
inline constexpr std::uint16_t kDacWriteIndex = 0x3C8;
inline constexpr std::uint16_t kDacData = 0x3C9;

// Refresh rate as an exact fraction: frames per second = kRefreshHz / kRefreshPer.
inline constexpr std::int64_t kRefreshHz = 125875;
inline constexpr std::int64_t kRefreshPer = 1796;

// The default attribute palette: the colour-table entry of each of the 16 text colours.
inline constexpr std::array<std::uint8_t, 16> kAttributePalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                                   56, 57, 58, 59, 60, 61, 62, 63};

// The cursor blinks with the text-mode refresh: 16 frames on, 16 off.
inline constexpr int kCursorBlinkFrames = 16;

// What the display showed during one frame.
struct Frame {
  std::uint64_t number = 0;  // from 1
  std::uint8_t mode = kModeText;
  std::array<std::uint8_t, kScreenBytes> pixels{};  // mode 13h only
  std::array<std::uint8_t, kTextBytes> text{};      // mode 03h only
  std::uint8_t cursor_column = 0;                   // mode 03h only
  std::uint8_t cursor_row = 0;
  bool cursor_on = false;
  std::array<std::uint8_t, kDacBytes> dac{};  // 6-bit components, entry i at 3i..3i+2
};

// The same, read in place from the adapter's memory (or from a Frame): valid only during the call
// that receives it.
struct FrameView {
  std::uint64_t number = 0;
  std::uint8_t mode = kModeText;
  const std::uint8_t* pixels = nullptr;  // kScreenBytes; mode 13h only
  const std::uint8_t* text = nullptr;    // kTextBytes; mode 03h only
  std::uint8_t cursor_column = 0;
  std::uint8_t cursor_row = 0;
  bool cursor_on = false;
  const std::uint8_t* dac = nullptr;  // kDacBytes
};

FrameView ViewOf(const Frame& frame);
// What a snapshot copies: the pixels in mode 13h, the text screen and cursor in mode 03h, and
// always the number, mode and colour table; the rest of frame is left as it was.
void CopyFrame(const FrameView& view, Frame& frame);

// Paces the retraces. WaitFor(n) returns when retrace n may begin; a real-time clock sleeps to
// its deadline, a virtual one returns at once. It may throw runtime::ProgramEnd to end the
// program (a user's quit).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual void WaitFor(std::uint64_t retrace) = 0;
};

// Receives every frame, in order, none skipped.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void Show(const Frame& frame) = 0;
  // A back end that reads each frame only during the call can take it in place, which spares the
  // adapter a copy of 64000 bytes a retrace: it answers true here and receives ShowView instead
  // of Show.
  virtual bool TakesViews() const { return false; }
  virtual void ShowView(const FrameView&) {}
};

// Power-on: text mode showing the prompt the demo was started from, the default colour table,
// no retrace yet, no clock or back end.
void Reset();
void Attach(Clock* clock, Backend* backend);

void SetMode(std::uint8_t mode);
std::uint8_t CurrentMode();
std::uint8_t* GraphicsMemory();
std::uint8_t* TextMemory();
void SetCursor(std::uint8_t column, std::uint8_t row);

void Out(std::uint16_t port, std::uint8_t value);
std::uint8_t In(std::uint16_t port);
// A string of accesses to one port, as rep outsb and rep insb make them: the same as Out(port,
// values[i]) or values[i] = In(port) for each i in turn, done as one block. A whole colour table
// goes to the DAC this way.
void OutBlock(std::uint16_t port, const std::uint8_t* values, std::size_t count);
void InBlock(std::uint16_t port, std::uint8_t* values, std::size_t count);

// Returns at the start of the next vertical retrace, after the frame that ends there was shown.
void WaitForRetrace();
// Retraces so far; the frame now being shown is number RetraceCount() + 1.
std::uint64_t RetraceCount();

// The picture being shown now, as the next retrace would hand it on.
void Snapshot(Frame& frame);

// The colour table as a mode switch loads it.
std::array<std::uint8_t, kDacBytes> DefaultColorTable(std::uint8_t mode);

// The text screen of a frame as 720 x 400 colour indices (the attribute colours through the
// attribute palette), for back ends that show or store text frames.
void RenderText(const Frame& frame, std::uint8_t* out);

// Scan lines 0 to 15 of the text font's glyph for ch, bit 7 the leftmost pixel.
const std::uint8_t* TextGlyph(std::uint8_t ch);

// One cell of the text screen as the adapter draws it, for RenderText and for back ends that
// draw text frames their own way: the attribute's foreground (low 4 bits) and background (bits
// 4 to 6) through the attribute palette; a ninth column that repeats the eighth for the
// line-drawing characters C0h to DFh and is background elsewhere; the cursor an underline on
// scan lines 14 and 15.
struct TextCell {
  const std::uint8_t* glyph;
  std::uint8_t fg, bg;  // colour-table entries
  bool ninth_repeats;
  int cursor_from;  // the first scan line the cursor fills; kCellHeight where it is not
  // The eight pixels of scan line y (0 to 15), bit 7 the leftmost: lit bits show fg.
  std::uint8_t Bits(int y) const { return y >= cursor_from ? 0xFF : glyph[y]; }
  // Whether the ninth pixel of scan line y shows fg.
  bool NinthLit(int y) const { return (ninth_repeats || y >= cursor_from) && (Bits(y) & 1); }
};
TextCell TextCellAt(const FrameView& frame, int row, int column);

// Writes the prompt that the demo was "started from" into text memory.
void WriteStartupScreen();

}  // namespace vga
