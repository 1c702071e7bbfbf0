// The canvas back end: keeps the newest frame the player shows and, when the host yields to the
// browser, gives the page that frame in colour (bytes r, g, b, a; 320 x 200, or 720 x 400 for
// the text screen). The page does the scaling; only the picture on screen is converted.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/vga.h"
#include "player/overlay.h"
#include "player/replay.h"

namespace web {

class CanvasBackend : public player::FrameSink {
 public:
  void Show(const vga::FrameView& frame, const player::ChangedEntries& changed) override;
  // A picture that no frame handed on (where a failed run stopped).
  void ShowPicture(const vga::Frame& frame);

  // The newest frame kept, 0 before the first.
  std::uint64_t newest() const { return newest_.number; }
  // Hands the newest frame to the page in the colours shown, the marked entry lit while it
  // blinks (-1: none): when the frame or that entry changed since the last time.
  void Present(int blinking_entry);
  // The frame as presented, lying at rect on the canvas, for the overlay.
  player::Presented Presented(player::Rect rect) const;
  // Forgets every frame (a new run starts).
  void Clear();

 private:
  vga::Frame newest_;
  player::ChangedEntries changed_;
  std::uint64_t presented_ = 0;
  int presented_blink_ = -1;
  const std::uint8_t* indices_ = nullptr;  // of the presented frame
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> text_indices_;
  std::vector<player::Rgba> rgba_;
};

}  // namespace web
