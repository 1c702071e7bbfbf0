// The canvas back end: keeps the newest frame the adapter handed on and, when the clock yields
// to the browser, gives the page that frame in colour (bytes r, g, b, a; 320 x 200, or 720 x 400
// for the text screen). The page does the scaling; only the picture on screen is converted.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/vga.h"

namespace web {

class CanvasBackend : public vga::Backend {
 public:
  bool TakesViews() const override { return true; }
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  void ShowView(const vga::FrameView& frame) override;

  // Frames before `number` are not kept (they replay to a seek's target and are never shown).
  void KeepFrom(std::uint64_t number) { keep_from_ = number; }
  // The newest frame kept, 0 before the first.
  std::uint64_t newest() const { return newest_.number; }
  // Hands the newest frame to the page, once for each frame.
  void Present();
  // Forgets every frame (a new run starts).
  void Clear();

 private:
  vga::Frame newest_;
  std::uint64_t keep_from_ = 0;
  std::uint64_t presented_ = 0;
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint32_t> rgba_;
};

}  // namespace web
