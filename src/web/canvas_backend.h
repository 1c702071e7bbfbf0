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

// A frame in the colours shown (rgba, one a pixel), the marked entry lit (-1: none); a text-mode
// frame is drawn into text_indices first. Its size and the colour indices it was made of.
struct ShownPicture {
  int width = 0, height = 0;
  const std::uint8_t* indices = nullptr;
};
ShownPicture ToColours(const vga::Frame& frame, int blinking_entry,
                       std::vector<std::uint8_t>& text_indices, std::vector<player::Rgba>& rgba);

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
  // The newest frame or, until a new run has its first frame, the last run's, which the page
  // still shows (number 0 before any).
  const vga::Frame& OnPage() const { return newest_.number != 0 ? newest_ : last_run_; }
  // Answers a still request with OnPage() in the colours shown, no entry blinking.
  void Still(int request);
  // The frame as presented, lying at rect on the canvas, for the overlay.
  player::Presented Presented(player::Rect rect) const;
  // Forgets every frame (a new run starts) but the newest, for stills.
  void Clear();

 private:
  vga::Frame newest_;
  vga::Frame last_run_;  // the newest of the last run to show one
  player::ChangedEntries changed_;
  std::uint64_t presented_ = 0;
  int presented_blink_ = -1;
  const std::uint8_t* indices_ = nullptr;  // of the presented frame
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> text_indices_;
  std::vector<player::Rgba> rgba_;
  std::vector<player::Rgba> still_;
};

}  // namespace web
