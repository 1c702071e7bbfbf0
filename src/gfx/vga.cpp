// The adapter's state: memory, colour table (DAC), mode, and the retrace that hands frames on.
#include "gfx/vga.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace vga {
namespace {

struct Dac {
  std::array<std::uint8_t, kDacBytes> table{};
  std::uint8_t write_index = 0;
  std::uint8_t write_phase = 0;
  std::uint8_t read_index = 0;
  std::uint8_t read_phase = 0;
};

struct Adapter {
  // Each memory in an allocation of its own, so that an overrun is caught by AddressSanitizer.
  std::unique_ptr<std::uint8_t[]> graphics{new std::uint8_t[kScreenBytes]()};
  std::unique_ptr<std::uint8_t[]> text{new std::uint8_t[kTextBytes]()};
  std::uint8_t mode = kModeText;
  Dac dac;
  std::uint8_t cursor_column = 0;
  std::uint8_t cursor_row = 0;
  std::uint64_t retraces = 0;
  Clock* clock = nullptr;
  Backend* backend = nullptr;
  std::unique_ptr<Frame> frame{new Frame};
};

Adapter& adapter() {
  static Adapter instance;
  return instance;
}

// Levels of the 256-colour table's hue blocks: full, pale and palest saturation at high, medium
// and low intensity.
constexpr std::uint8_t kHueLevels[3][3][5] = {
    {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}},
    {{0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}},
    {{0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}},
};
constexpr std::uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

void set(std::array<std::uint8_t, kDacBytes>& t, int i, int r, int g, int b) {
  t[3 * i] = static_cast<std::uint8_t>(r);
  t[3 * i + 1] = static_cast<std::uint8_t>(g);
  t[3 * i + 2] = static_cast<std::uint8_t>(b);
}

// One hue circle of 24 entries from blue through magenta, red, yellow, green and cyan.
void hue_circle(std::array<std::uint8_t, kDacBytes>& t, int base, const std::uint8_t (&l)[5]) {
  const int lo = l[0], hi = l[4];
  for (int k = 0; k < 4; ++k) {
    set(t, base + k, l[k], lo, hi);           // blue -> magenta: red rises
    set(t, base + 4 + k, hi, lo, l[4 - k]);   // magenta -> red: blue falls
    set(t, base + 8 + k, hi, l[k], lo);       // red -> yellow: green rises
    set(t, base + 12 + k, l[4 - k], hi, lo);  // yellow -> green: red falls
    set(t, base + 16 + k, lo, hi, l[k]);      // green -> cyan: blue rises
    set(t, base + 20 + k, lo, l[4 - k], hi);  // cyan -> blue: green falls
  }
}

}  // namespace

std::array<std::uint8_t, kDacBytes> DefaultColorTable(std::uint8_t mode) {
  std::array<std::uint8_t, kDacBytes> t{};
  // 0-15: the 16 CGA colours (brown has half green); 16-31 greys; 32-247 nine hue circles;
  // 248-255 black.
  for (int i = 0; i < 16; ++i) {
    const int on = (i & 8) ? 21 : 0;
    int r = ((i & 4) ? 42 : 0) + on, g = ((i & 2) ? 42 : 0) + on, b = ((i & 1) ? 42 : 0) + on;
    if (i == 6) g = 21;
    set(t, i, r, g, b);
  }
  for (int i = 0; i < 16; ++i)
    set(t, 16 + i, kGreys[i], kGreys[i], kGreys[i]);
  for (int intensity = 0; intensity < 3; ++intensity) {
    for (int saturation = 0; saturation < 3; ++saturation) {
      hue_circle(t, 32 + 72 * intensity + 24 * saturation, kHueLevels[intensity][saturation]);
    }
  }
  if (mode == kModeText) {
    // The 64-colour table of the 16-colour modes: index bits rgbRGB, primary 2/3, secondary 1/3,
    // so that the attribute palette 0-5, 20, 7, 56-63 selects the 16 text colours.
    for (int i = 0; i < 64; ++i) {
      const int r = ((i & 4) ? 42 : 0) + ((i & 32) ? 21 : 0);
      const int g = ((i & 2) ? 42 : 0) + ((i & 16) ? 21 : 0);
      const int b = ((i & 1) ? 42 : 0) + ((i & 8) ? 21 : 0);
      set(t, i, r, g, b);
    }
  }
  return t;
}

void Reset() {
  Adapter& a = adapter();
  a.clock = nullptr;
  a.backend = nullptr;
  a.retraces = 0;
  a.dac = Dac{};
  SetMode(kModeText);
  WriteStartupScreen();
}

void Attach(Clock* clock, Backend* backend) {
  adapter().clock = clock;
  adapter().backend = backend;
}

void SetMode(std::uint8_t mode) {
  Adapter& a = adapter();
  a.mode = mode;
  std::memset(a.graphics.get(), 0, kScreenBytes);
  for (int i = 0; i < kTextBytes; i += 2) {
    a.text[i] = ' ';
    a.text[i + 1] = 0x07;
  }
  a.cursor_column = 0;
  a.cursor_row = 0;
  a.dac.table = DefaultColorTable(mode);
}

std::uint8_t CurrentMode() {
  return adapter().mode;
}
std::uint8_t* GraphicsMemory() {
  return adapter().graphics.get();
}
std::uint8_t* TextMemory() {
  return adapter().text.get();
}

void SetCursor(std::uint8_t column, std::uint8_t row) {
  adapter().cursor_column = column;
  adapter().cursor_row = row;
}

void Out(std::uint16_t port, std::uint8_t value) {
  Dac& dac = adapter().dac;
  switch (port) {
    case kDacReadIndex:
      dac.read_index = value;
      dac.read_phase = 0;
      break;
    case kDacWriteIndex:
      dac.write_index = value;
      dac.write_phase = 0;
      break;
    case kDacData:
      dac.table[3 * dac.write_index + dac.write_phase] = value & 0x3F;
      if (++dac.write_phase == 3) {
        dac.write_phase = 0;
        ++dac.write_index;
      }
      break;
    default:
      break;
  }
}

std::uint8_t In(std::uint16_t port) {
  Dac& dac = adapter().dac;
  if (port != kDacData) return 0xFF;
  const std::uint8_t value = dac.table[3 * dac.read_index + dac.read_phase];
  if (++dac.read_phase == 3) {
    dac.read_phase = 0;
    ++dac.read_index;
  }
  return value;
}

void Snapshot(Frame& frame) {
  const Adapter& a = adapter();
  frame.number = a.retraces + 1;
  frame.mode = a.mode;
  if (a.mode == kModeGraphics) {
    std::memcpy(frame.pixels.data(), a.graphics.get(), kScreenBytes);
  } else {
    std::memcpy(frame.text.data(), a.text.get(), kTextBytes);
    frame.cursor_column = a.cursor_column;
    frame.cursor_row = a.cursor_row;
    frame.cursor_on = (a.retraces / kCursorBlinkFrames) % 2 == 0;
  }
  frame.dac = a.dac.table;
}

void WaitForRetrace() {
  Adapter& a = adapter();
  if (a.clock != nullptr) a.clock->WaitFor(a.retraces + 1);
  if (a.backend != nullptr) {
    Snapshot(*a.frame);
    a.backend->Show(*a.frame);
  }
  ++a.retraces;
}

std::uint64_t RetraceCount() {
  return adapter().retraces;
}

}  // namespace vga
