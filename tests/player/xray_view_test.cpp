// The X-ray in the player: the panel's words for a frame, the palette timeline's columns and
// clicks, the .gpl file, and the frame before the one shown on every path the gate sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/entry.h"
#include "player/frame_xray.h"
#include "player/overlay.h"
#include "player/palette_file.h"
#include "player/palette_timeline_view.h"
#include "player/table_history.h"
#include "player/turning_tables.h"
#include "player/xray_panel.h"

namespace {

using xray::Op;
using xray::OpKind;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

TEST(XrayPanel, WordsForAFrame) {
  const xray::GroupedLine turning{.text =
                                      "1\xE2\x80\x93"
                                      "120 turn down 1, every 2 frames",
                                  .first = 100,
                                  .last = 400,
                                  .times = 150,
                                  .cadence = 2};
  const std::vector<const xray::GroupedLine*> grouped{&turning};
  player::XrayFrame pixels;
  pixels.frame = 9001;
  pixels.have_before = true;
  pixels.pixels.pixels = 12;
  pixels.pixels.strip_pixels = 269;
  struct Case {
    const char* name;
    xray::Ops ops;
    bool described;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"unchanged",
       {},
       true,
       "X-ray of frame 9001\ntable: unchanged\npixels: 12 changed, 269 in the strip\n"
       "now: 1-120 turn down 1, every 2 frames\n"},
      {"two turns",
       {Op{OpKind::kRotate, 1, 120, -1, {}}, Op{OpKind::kRotate, 128, 253, 1, {}}},
       true,
       "X-ray of frame 9001\ntable: 1-120 turn down 1\ntable: 128-253 turn up 1\n"
       "pixels: 12 changed, 269 in the strip\nnow: 1-120 turn down 1, every 2 frames\n"},
      {"a step and a set",
       {Op{OpKind::kStep, 11, 12, 0, std::vector<std::uint8_t>(6, 1)},
        Op{OpKind::kSet, 201, 201, 0, {63, 0, 0}}},
       true,
       "X-ray of frame 9001\ntable: 11-12 step\ntable: 201 set\n"
       "pixels: 12 changed, 269 in the strip\nnow: 1-120 turn down 1, every 2 frames\n"},
      {"not yet described",
       {},
       false,
       "X-ray of frame 9001\ntable: describing the run ...\npixels: 12 changed, 269 in the strip\n"
       "now: 1-120 turn down 1, every 2 frames\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        Joined(player::XrayPanelLines(9001, c.described ? &c.ops : nullptr, &pixels, grouped)),
        c.text);
  }
  // Another frame's pixels are not this frame's; a long line wraps at a space, indented.
  const xray::GroupedLine long_line{.text = std::string(40, 'a') + " " + std::string(20, 'b'),
                                    .first = 1,
                                    .last = 10,
                                    .times = 5,
                                    .cadence = 2};
  const std::vector<const xray::GroupedLine*> long_grouped{&long_line};
  const xray::Ops none;
  EXPECT_EQ(Joined(player::XrayPanelLines(7, &none, &pixels, long_grouped)),
            "X-ray of frame 7\ntable: unchanged\nnow: " + std::string(40, 'a') + "\n    " +
                std::string(20, 'b') + "\n");
}

// Between two ticks of a range that turns every other frame, the frame line says the last
// tick's turn and its frame, as the "now:" line says it turns; on a tick, the tick's own.
TEST(XrayPanel, AFrameBetweenTicksShowsTheLastTick) {
  player::TableHistory history;
  qbtest::TurningEveryOtherFrame(history, 40);
  ASSERT_TRUE(history.Analyse(100));
  const std::string between = Joined(player::XrayPanelText(21, nullptr, &history));
  EXPECT_NE(between.find("table: as at frame 20: 1-10 turn down 1\n"), std::string::npos)
      << between;
  EXPECT_NE(between.find("now: 1-10 turn down 1, every 2 frames"), std::string::npos) << between;
  const std::string tick = Joined(player::XrayPanelText(22, nullptr, &history));
  EXPECT_NE(tick.find("table: 1-10 turn down 1\n"), std::string::npos) << tick;
}

// Tables whose entries tell the frame and the entry apart in every channel.
void Ramp(player::TableHistory& history, int frames) {
  for (int f = 1; f <= frames; ++f) {
    xray::Table table;
    for (int e = 0; e < 256; ++e) {
      table[3 * e] = static_cast<std::uint8_t>(f % 64);
      table[3 * e + 1] = static_cast<std::uint8_t>(e % 64);
      table[3 * e + 2] = static_cast<std::uint8_t>(e / 64 * 16 + f % 16);
    }
    history.Add(table.data());
  }
}

TEST(PaletteTimeline, EachColumnHoldsItsFramesTableAsThePlayheadMoves) {
  player::TableHistory history;
  Ramp(history, 2000);
  const int w = 300, h = 256 * 2 + 40;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
  player::Canvas canvas{pixels.data(), w, h, w * 4};
  const player::Rect strip{0, 20, w, 512};
  const auto shown = [](std::uint8_t c) { return (c << 2) | (c >> 4); };
  // One view throughout: on by a few frames, back, a jump, to the start, past the end.
  player::PaletteTimelineView view;
  for (const std::uint64_t playhead : {1000u, 1003u, 997u, 1500u, 5u, 1999u}) {
    SCOPED_TRACE(playhead);
    view.Draw(canvas, strip, history, playhead, 1);
    const std::uint64_t first = player::TimelineFirstFrame(playhead, w, history.frames());
    for (int column = 0; column < w; ++column) {
      const std::uint64_t frame = first + static_cast<std::uint64_t>(column);
      if (frame == playhead) continue;  // the playhead's line
      const xray::Table& table = history.table(frame);
      for (int entry = 0; entry < 256; ++entry) {
        for (const int row : {0, 1}) {
          const std::uint8_t* p =
              pixels.data() +
              (static_cast<std::size_t>(strip.y + 2 * entry + row) * w + column) * 4;
          ASSERT_EQ(p[2], shown(table[3 * entry])) << column << " " << entry;
          ASSERT_EQ(p[1], shown(table[3 * entry + 1])) << column << " " << entry;
          ASSERT_EQ(p[0], shown(table[3 * entry + 2])) << column << " " << entry;
        }
      }
    }
  }
}

TEST(PaletteTimeline, TheFirstColumnKeepsTheStripInsideTheRun) {
  struct Case {
    std::uint64_t playhead;
    int columns;
    std::uint64_t frames, first;
  };
  for (const Case& c : std::vector<Case>{{1, 300, 2000, 1},
                                         {151, 300, 2000, 1},
                                         {152, 300, 2000, 2},
                                         {1990, 300, 2000, 1701},
                                         {50, 300, 100, 1}}) {
    EXPECT_EQ(player::TimelineFirstFrame(c.playhead, c.columns, c.frames), c.first)
        << c.playhead << " " << c.columns << " " << c.frames;
  }
}

TEST(PaletteTimeline, AClickSeeksToTheFrameUnderIt) {
  player::Overlay overlay;
  overlay.Apply(player::Action::ToggleTimeline, 0);
  const player::Layout layout = player::LayoutFor(960, 720, {0, 0, 960, 720});
  const player::Rect& strip = layout.palette_timeline;
  ASSERT_GT(strip.w, 0);
  const std::uint64_t playhead = 9000;
  const std::uint64_t first = player::TimelineFirstFrame(playhead, strip.w, kDemoFrames);
  EXPECT_EQ(overlay.ClickAt(strip.x + 17, strip.y + 100, layout, 0, playhead), first + 17);
  EXPECT_EQ(overlay.ClickAt(strip.x + strip.w / 2, strip.y, layout, 0, playhead), playhead);
  // Closed, the strip is not there: the same place is the picture.
  overlay.Apply(player::Action::ToggleTimeline, 0);
  EXPECT_EQ(overlay.ClickAt(strip.x + 17, strip.y + 100, layout, 0, playhead), std::nullopt);
}

TEST(PaletteFile, GimpPaletteLines) {
  std::uint8_t dac[768] = {};
  dac[0] = 63, dac[1] = 32, dac[2] = 1;  // entry 0: distinct channels
  dac[765] = 10, dac[766] = 20, dac[767] = 30;
  const std::string text = player::GimpPalette(dac, 9000);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the last line ends with a newline";
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 4u + 256u);
  EXPECT_EQ(lines[0], "GIMP Palette");
  EXPECT_EQ(lines[1], "Name: QUENTARIBOL frame 9000");
  EXPECT_EQ(lines[2], "Columns: 16");
  EXPECT_EQ(lines[3], "#");
  EXPECT_EQ(lines[4], "255 130   4\tentry 0");
  EXPECT_EQ(lines[5], "  0   0   0\tentry 1");
  EXPECT_EQ(lines[259], " 40  81 121\tentry 255");
  EXPECT_EQ(player::PaletteFileName(9000), "quentaribol-frame-009000.gpl");
}

vga::Frame Graphics(std::uint64_t number, std::uint8_t fill) {
  vga::Frame frame;
  frame.number = number;
  frame.mode = vga::kModeGraphics;
  frame.pixels.fill(fill);
  frame.pixels[number] = 200;  // one pixel that tells the frames apart
  return frame;
}

TEST(FrameXray, TheFrameBeforeIsTheRunsWhateverThePath) {
  player::FrameXray xray;
  player::XrayFrame out;
  // A straight run: frame 2 against frame 1.
  xray.Saw(vga::ViewOf(Graphics(1, 0)), true, 1);
  xray.Saw(vga::ViewOf(Graphics(2, 0)), true, 2);
  ASSERT_TRUE(xray.Take(out));
  EXPECT_EQ(out.frame, 2u);
  ASSERT_TRUE(out.have_before);
  EXPECT_EQ(out.pixels.pixels, 2u);  // pixel 1 went back, pixel 2 lit
  EXPECT_EQ(out.changed[1], 1);
  EXPECT_EQ(out.changed[2], 1);
  EXPECT_EQ(out.changed[3], 0);
  EXPECT_FALSE(xray.Take(out)) << "nothing newer";
  // A seek's replay from power-on to frame 6: frames 1 to 5 run through, 6 against 5.
  xray.Restarted();
  for (std::uint64_t n = 1; n <= 5; ++n)
    xray.Saw(vga::ViewOf(Graphics(n, 7)), false, 6);
  xray.Saw(vga::ViewOf(Graphics(6, 7)), true, 6);
  ASSERT_TRUE(xray.Take(out));
  EXPECT_EQ(out.frame, 6u);
  EXPECT_EQ(out.pixels.pixels, 2u);
  EXPECT_EQ(out.changed[5], 1);
  EXPECT_EQ(out.changed[6], 1);
  // The first frame after a power-on has none before it.
  xray.Restarted();
  xray.Saw(vga::ViewOf(Graphics(1, 0)), true, 1);
  ASSERT_TRUE(xray.Take(out));
  EXPECT_FALSE(out.have_before);
}

// The moment the panel opens, before the run's history is read, it says what the two frames on
// screen do to the table, as the analyser reads them; the run's lines follow once it is read.
TEST(XrayPanel, TheFirstAnswerComesBeforeTheRunIsRead) {
  player::TableHistory history;
  player::FrameXray xray;
  for (std::uint64_t n = 1; n <= 3; ++n) {
    vga::Frame frame = Graphics(n, 0);
    for (int e = 1; e <= 10; ++e)
      frame.dac[3 * e] = static_cast<std::uint8_t>(6 * ((e - 1 + n) % 10));
    history.Add(frame.dac.data());
    xray.Saw(vga::ViewOf(frame), true, n);
  }
  player::XrayFrame out;
  ASSERT_TRUE(xray.Take(out));
  EXPECT_FALSE(out.have_ops) << "the change only when asked for";
  ASSERT_TRUE(xray.Take(out, true)) << "asked for after the frame was taken";
  const std::string first = Joined(player::XrayPanelText(3, &out, &history));
  EXPECT_FALSE(history.analysed());
  EXPECT_EQ(first,
            "X-ray of frame 3\ntable: 1-10 turn down 1\npixels: 2 changed, 0 in the strip\n"
            "now: describing the run ...\n");
  ASSERT_TRUE(history.Analyse(100));
  const std::string read = Joined(player::XrayPanelText(3, &out, &history));
  EXPECT_NE(read.find("table: 1-10 turn down 1\n"), std::string::npos) << read;
  EXPECT_EQ(read.find("describing"), std::string::npos) << read;
}

}  // namespace
