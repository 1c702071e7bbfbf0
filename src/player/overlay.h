// What the player draws over the presented picture, and only there: the information (frame,
// time, chapter, speed, "paused", the loop) with a timeline of the chapters and the loop's span,
// the palette view (the live colour table as a 16 x 16 grid of outlined cells, the entries
// changed since the frame before outlined brighter, the entry and the picture's pixel under the
// pointer), the marked entry whose pixels blink, the help card, and the prompt that takes a
// frame or a time to go to. It never touches the emulated memory or colour table: the host hands it
// what it presents and a canvas to draw on.
#pragma once

#include <array>
#include <bitset>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/canvas.h"
#include "player/dispatch.h"
#include "player/frame_xray.h"
#include "player/keys.h"
#include "player/palette_timeline_view.h"
#include "player/picture_rect.h"
#include "player/player.h"
#include "player/prompt.h"
#include "player/table_history.h"

namespace player {

// The picture as presented: colour indices (a text screen rendered to 720 x 400), its 6-bit
// colour table, the entries changed since the frame before, and where it lies on the canvas.
struct Presented {
  const std::uint8_t* indices = nullptr;
  int width = 0, height = 0;
  const std::uint8_t* dac = nullptr;
  std::bitset<256> changed;
  Rect rect;
  // The X-ray of the frame and the run's tables, where the host has them.
  const XrayFrame* xray = nullptr;
  const TableHistory* history = nullptr;
};

// The colour of each entry as shown, (c << 2) | (c >> 4), with the marked entry's pixels lit
// while they blink.
std::array<Rgba, 256> ShownColours(const std::uint8_t* dac, int blinking_entry);

// Where the parts go on a canvas of a size, over a picture at rect.
struct Layout {
  int scale = 1;  // of the glyphs and lines
  Rect info, timeline, timeline_hit, palette, palette_text, help, prompt;
  Rect xray, palette_timeline;  // the X-ray panel's corner, the palette timeline's strip
  int cell = 0;                 // of the palette grid
  int text_chars = 0;           // of a line of the palette view's text
  int timeline_gutter = 0;      // left of the strip, for its entry marks
  // Whether the timeline's band lies below the picture and the panels in a column beside it
  // (else over the picture, where the host left no room for them).
  bool band_below = false, column_beside = false;
};
// Which panels are open, for the layout: the palette view's is read apart, as the X-ray panel
// goes below it in the column.
struct OpenPanels : Panels {
  bool palette = false;
};
// The help card holds the lines of what the host offers.
Layout LayoutFor(int width, int height, Rect picture, ActionSet left_out = {},
                 OpenPanels panels = {});

class Overlay {
 public:
  static constexpr std::int64_t kShowNs = 2'000'000'000, kFadeNs = 500'000'000;
  static constexpr std::int64_t kBlinkNs = 300'000'000;

  // The help card lists only what the host offers: all of it in the window.
  explicit Overlay(ActionSet left_out = {}) : left_out_(left_out) {}
  ActionSet left_out() const { return left_out_; }

  // Tab, P, H/F1, G, and Esc while there is a prompt or a card to close or a mark to clear: true
  // when taken.
  bool Apply(Action action, std::int64_t now_ns);

  // G's prompt, which Apply opens and Esc closes.
  const Prompt& prompt() const { return prompt_; }
  Prompt& prompt() { return prompt_; }
  // Any key or movement of the pointer shows the information for a while.
  void Poke(std::int64_t now_ns) { poked_ns_ = now_ns; }
  // A line from the host in the information for kShowNs: where a save went, or that it failed.
  void Say(std::string text, std::int64_t now_ns) {
    said_ = std::move(text);
    said_ns_ = now_ns;
  }
  // The help card's last line: where the host's saves go.
  void SetSavePlace(std::string text) { save_place_ = std::move(text); }
  // The line the information shows under its own now: the newer of the transport's last
  // refusal and the host's last line while it shows, else empty.
  const std::string& Note(const TransportState& state, std::int64_t now_ns) const;
  void PointerAt(int x, int y) {
    pointer_ = true;
    pointer_x_ = x;
    pointer_y_ = y;
  }
  void PointerLeft() { pointer_ = false; }
  // A click: the frame to seek to when it hit a timeline; a hit on the palette view marks or
  // clears an entry.
  std::optional<std::uint64_t> ClickAt(int x, int y, const Layout& layout, std::int64_t now_ns,
                                       std::uint64_t playhead = 0);

  // The marked entry while its pixels are lit, else -1.
  int BlinkingEntry(std::int64_t now_ns) const;
  int marked() const { return marked_; }

  // Whether anything is drawn, and whether what is drawn changes with time alone (a fade, a
  // blink, a note), so that a paused host knows to draw again.
  bool Visible(const TransportState& state, std::int64_t now_ns) const;
  bool Animating(const TransportState& state, std::int64_t now_ns) const;

  void Draw(Canvas& canvas, const Presented& picture, const TransportState& state,
            std::int64_t now_ns) const;
  // The X-ray panel's lines as Draw writes them.
  std::vector<std::string> XrayText(const Presented& picture, const TransportState& state) const;

  // The pixel under the pointer read in the X-ray's terms, in lines of at most chars: its place,
  // its entry, the range that holds the entry and how it moves now. Empty off the picture.
  std::vector<std::string> PointerText(const Presented& picture, const TransportState& state,
                                       int chars) const;

  bool info_pinned() const { return pinned_; }
  bool palette_open() const { return palette_; }
  bool help_open() const { return help_; }
  bool xray_open() const { return xray_; }
  bool timeline_open() const { return timeline_; }
  int timeline_zoom() const { return zoom_; }
  // The panels that want room around the picture, and the layout with them.
  OpenPanels panels() const;
  Layout LayoutOn(int width, int height, Rect picture) const {
    return LayoutFor(width, height, picture, left_out_, panels());
  }

 private:
  int info_alpha(std::int64_t now_ns) const;  // 0 to 256
  bool note_showing(const TransportState& state, std::int64_t now_ns) const {
    return !Note(state, now_ns).empty();
  }
  void draw_info(Canvas& canvas, const Layout& layout, const TransportState& state,
                 std::int64_t now_ns, int alpha) const;
  void draw_timeline(Canvas& canvas, const Layout& layout, const TransportState& state,
                     int alpha) const;
  void draw_palette(Canvas& canvas, const Layout& layout, const Presented& picture,
                    const TransportState& state) const;
  void draw_help(Canvas& canvas, const Layout& layout) const;
  void draw_prompt(Canvas& canvas, const Layout& layout) const;
  void draw_xray(Canvas& canvas, const Layout& layout, const Presented& picture,
                 const TransportState& state) const;

  ActionSet left_out_;
  bool pinned_ = false, palette_ = false, help_ = false, xray_ = false, timeline_ = false;
  std::int64_t poked_ns_ = INT64_MIN / 2;
  bool pointer_ = false;
  int pointer_x_ = 0, pointer_y_ = 0;
  int marked_ = -1;
  int zoom_ = 0;  // the palette timeline's
  std::int64_t marked_ns_ = 0;
  Prompt prompt_;
  std::string said_, save_place_;
  std::int64_t said_ns_ = 0;
  mutable PaletteTimelineView timeline_view_;  // what the strip drew last, to scroll
};

}  // namespace player
