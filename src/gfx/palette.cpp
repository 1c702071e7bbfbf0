// The colour table through the adapter's DAC ports, the retrace wait and the fades.
#include "gfx/palette.h"

#include "gfx/vga.h"
#include "runtime/runtime.h"

void SetColor(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  vga::Out(vga::kDacWriteIndex, index);
  vga::Out(vga::kDacData, r);
  vga::Out(vga::kDacData, g);
  vga::Out(vga::kDacData, b);
}

void GetColor(std::uint8_t index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  vga::Out(vga::kDacReadIndex, index);
  r = vga::In(vga::kDacData);
  g = vga::In(vga::kDacData);
  b = vga::In(vga::kDacData);
}

void WaitRetrace() {
  vga::WaitForRetrace();
}

void ReadPalette(Palette& palette) {
  vga::Out(vga::kDacReadIndex, 0);
  vga::InBlock(vga::kDacData, palette.data(), palette.size());
}

void ShowPalette(const Palette& palette) {
  vga::WaitForRetrace();
  vga::Out(vga::kDacWriteIndex, 0);
  vga::OutBlock(vga::kDacData, palette.data(), palette.size());
}

void PaletteWhite(Palette& palette) {
  palette.fill(63);
}
void PaletteBlack(Palette& palette) {
  palette.fill(0);
}

void SetEntry(Palette& palette, std::uint8_t index, std::uint8_t r, std::uint8_t g,
              std::uint8_t b) {
  palette[3 * index] = r;
  palette[3 * index + 1] = g;
  palette[3 * index + 2] = b;
}

bool StepToward(Palette& shown, const Palette& target, int first, int last) {
  // Each component one step toward its target; written without branches so that the compiler
  // steps a whole vector of components at a time.
  unsigned differ = 0;
  for (int i = 3 * first; i < 3 * (last + 1); ++i) {
    const int up = shown[i] < target[i];
    const int down = shown[i] > target[i];
    shown[i] = static_cast<std::uint8_t>(shown[i] + up - down);
    differ |= static_cast<unsigned>(up | down);
  }
  return differ == 0;
}

void FadeTo(const Palette& target) {
  // The colour table keeps 6 bits, so a component above 63 could never be reached: the target
  // is masked as the table would mask it.
  Palette goal = target;
  for (std::uint8_t& c : goal)
    c &= 0x3F;
  Palette work;
  bool done;
  do {
    ReadPalette(work);
    done = StepToward(work, goal, 0, 255);
    ShowPalette(work);
  } while (!done);
}

void FadeIn(const Palette& target) {
  const Palette goal = target;
  Palette work;
  for (int i = 1; i <= 64; ++i) {
    for (int k = 0; k < 768; ++k)
      work[k] = static_cast<std::uint8_t>(goal[k] * i / 64);
    ShowPalette(work);
  }
}

void LoadPalette(std::string_view name, Palette& palette) {
  runtime::File file = runtime::OpenFile(name, "LoadPalette");
  runtime::ReadBytes(file, palette.data(), palette.size());
  runtime::CloseFile(file);
}
