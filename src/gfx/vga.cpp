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

// The demo writes the colour table one port access at a time, 768 a frame: the DAC lives apart
// from the adapter, initialised as a constant, so that Out and In reach it without the
// function-local static's guard.
constinit Dac g_dac;

struct Adapter {
  // Each memory in an allocation of its own, so that an overrun is caught by AddressSanitizer.
  std::unique_ptr<std::uint8_t[]> graphics{new std::uint8_t[kScreenBytes]()};
  std::unique_ptr<std::uint8_t[]> text{new std::uint8_t[kTextBytes]()};
  std::uint8_t mode = kModeText;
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
  g_dac = Dac{};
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
  g_dac.table = DefaultColorTable(mode);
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
  Dac& dac = g_dac;
  switch (port) {
    case kDacReadIndex:
      dac.read_index = value;
      dac.read_phase = 0;
      break;
    case kDacWriteIndex:
      dac.write_index = value;
      dac.write_phase = 0;
      break;
    case kDacData: {
      // Index and phase are read once: the byte store into the table could alias them, and
      // reading them again after it would cost a round trip through memory on every access.
      const std::uint8_t index = dac.write_index, phase = dac.write_phase;
      dac.table[3 * index + phase] = value & 0x3F;
      if (phase == 2) {
        dac.write_phase = 0;
        dac.write_index = static_cast<std::uint8_t>(index + 1);
      } else {
        dac.write_phase = static_cast<std::uint8_t>(phase + 1);
      }
      break;
    }
    default:
      break;
  }
}

std::uint8_t In(std::uint16_t port) {
  Dac& dac = g_dac;
  if (port != kDacData) return 0xFF;
  const std::uint8_t index = dac.read_index, phase = dac.read_phase;
  if (phase == 2) {
    dac.read_phase = 0;
    dac.read_index = static_cast<std::uint8_t>(index + 1);
  } else {
    dac.read_phase = static_cast<std::uint8_t>(phase + 1);
  }
  return dac.table[3 * index + phase];
}

namespace {

// Entry i, component c of the colour table sits at 3i + c, and the index moves on after the third
// component, from 255 back to 0: a data port's place in the table is 3 index + phase, which every
// access moves on by one, modulo 768. A block of accesses is so a run of bytes of the table,
// wrapping at its end.
template <typename Access>
void dac_block(std::uint8_t& index, std::uint8_t& phase, std::size_t count, Access access) {
  std::size_t at = 3 * std::size_t{index} + phase, done = 0;
  while (done < count) {
    const std::size_t run = std::min(count - done, kDacBytes - at);
    access(at, done, run);
    done += run;
    at = (at + run) % kDacBytes;
  }
  index = static_cast<std::uint8_t>(at / 3);
  phase = static_cast<std::uint8_t>(at % 3);
}

}  // namespace

void OutBlock(std::uint16_t port, const std::uint8_t* values, std::size_t count) {
  if (port != kDacData) {
    for (std::size_t i = 0; i < count; ++i)
      Out(port, values[i]);
    return;
  }
  Dac& dac = g_dac;
  std::uint8_t* table = dac.table.data();
  dac_block(dac.write_index, dac.write_phase, count,
            [&](std::size_t at, std::size_t from, std::size_t run) {
              for (std::size_t i = 0; i < run; ++i)
                table[at + i] = values[from + i] & 0x3F;
            });
}

void InBlock(std::uint16_t port, std::uint8_t* values, std::size_t count) {
  if (port != kDacData) {
    for (std::size_t i = 0; i < count; ++i)
      values[i] = In(port);
    return;
  }
  Dac& dac = g_dac;
  const std::uint8_t* table = dac.table.data();
  dac_block(dac.read_index, dac.read_phase, count,
            [&](std::size_t at, std::size_t from, std::size_t run) {
              std::memcpy(values + from, table + at, run);
            });
}

FrameView ViewOf(const Frame& frame) {
  return {frame.number,        frame.mode,       frame.pixels.data(), frame.text.data(),
          frame.cursor_column, frame.cursor_row, frame.cursor_on,     frame.dac.data()};
}

void CopyFrame(const FrameView& view, Frame& frame) {
  frame.number = view.number;
  frame.mode = view.mode;
  if (view.mode == kModeGraphics) {
    std::memcpy(frame.pixels.data(), view.pixels, kScreenBytes);
  } else {
    std::memcpy(frame.text.data(), view.text, kTextBytes);
    frame.cursor_column = view.cursor_column;
    frame.cursor_row = view.cursor_row;
    frame.cursor_on = view.cursor_on;
  }
  std::memcpy(frame.dac.data(), view.dac, kDacBytes);
}

namespace {

FrameView view_now() {
  const Adapter& a = adapter();
  return {a.retraces + 1,
          a.mode,
          a.graphics.get(),
          a.text.get(),
          a.cursor_column,
          a.cursor_row,
          (a.retraces / kCursorBlinkFrames) % 2 == 0,
          g_dac.table.data()};
}

}  // namespace

void Snapshot(Frame& frame) {
  CopyFrame(view_now(), frame);
}

void WaitForRetrace() {
  Adapter& a = adapter();
  if (a.clock != nullptr) a.clock->WaitFor(a.retraces + 1);
  if (a.backend != nullptr) {
    if (a.backend->TakesViews()) {
      a.backend->ShowView(view_now());
    } else {
      Snapshot(*a.frame);
      a.backend->Show(*a.frame);
    }
  }
  ++a.retraces;
}

std::uint64_t RetraceCount() {
  return adapter().retraces;
}

}  // namespace vga
