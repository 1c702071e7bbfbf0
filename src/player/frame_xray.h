// The X-ray of the frame on screen: which pixels changed their colour index since the frame of
// the run before it, and the panel's words for it. The gate sees every frame of the run (a
// straight run, a step, the frames a seek runs through), so the frame before the one shown is
// always at hand; the host asks for the comparison only while the panel is open.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "gfx/vga.h"
#include "xray/analyser.h"
#include "xray/change.h"
#include "xray/grouping.h"

namespace player {

struct XrayFrame {
  std::uint64_t frame = 0;  // 0: none yet
  bool have_before = false;
  xray::PixelChange pixels;
  // One byte a pixel of the picture as presented (320 x 200, or a text screen's 720 x 400):
  // 1 where the colour index changed.
  std::vector<std::uint8_t> changed;
  int width = 0, height = 0;
  // When asked for: the table's change from the frame before, read by the analyser from the two
  // frames alone, for the panel to say before the run's history is read.
  bool have_ops = false;
  xray::Ops ops;
  std::uint64_t generation = 0;
};

class FrameXray {
 public:
  // The demo's side: every frame the adapter hands on, whether the player shows it or not, and
  // the frame the player will show next (its position).
  void Saw(const vga::FrameView& frame, bool shown, std::uint64_t next_shown);
  void Restarted();
  // The host's side: brings out up to the newest frame shown, its table's change too when
  // describe; false when it already was (and, with describe, its change is already there).
  bool Take(XrayFrame& out, bool describe = false);

 private:
  std::mutex mutex_;
  // The frame before the one shown, the one shown, and a third: the last frame seen is the one
  // shown, or in the third when frames ran through since. Slots change roles, not contents.
  std::array<vga::Frame, 3> slots_{};
  int before_ = 0, after_ = 1, spare_ = 2;
  bool last_in_after_ = false;
  bool have_last_ = false, have_before_ = false, have_after_ = false;
  std::uint64_t generation_ = 0;
};

// The pixels of two frames of one mode whose index differs, one byte a pixel (all of them when
// the modes differ).
void ChangedPixels(const vga::Frame& before, const vga::Frame& after,
                   std::vector<std::uint8_t>& out, int& width, int& height);

// The panel's lines: the frame, its operations in words (ops null while the run is still being
// described), its pixels, and the grouped lines for where it is. ops_frame, when not the frame,
// is the earlier frame the operations are of: the frame on screen shows the table as that one
// left it, between two ticks of a change that the grouped lines say goes on.
std::vector<std::string> XrayPanelLines(std::uint64_t frame, const xray::Ops* ops,
                                        const XrayFrame* pixels,
                                        std::span<const xray::GroupedLine* const> grouped,
                                        std::uint64_t ops_frame = 0);

// Words wrapped at spaces to lines of at most chars characters, the later ones indented.
void WrapWords(const std::string& text, std::size_t chars, std::vector<std::string>& lines);
// Lines wrapped so again at another width, each indented line joined to the one before first.
std::vector<std::string> Rewrapped(const std::vector<std::string>& lines, std::size_t chars);

// Text in the console's glyphs: an en dash as a hyphen.
std::string GlyphText(std::string text);

}  // namespace player
