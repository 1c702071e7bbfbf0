// The panels beside and below the picture, not over it: at every window size from 960 x 720 up,
// with the X-ray, the palette view and the timeline open, the picture (its message strip
// included) is left as the scaler drew it; the timeline's zoom; a pixel read in the X-ray's terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "player/overlay.h"
#include "player/palette_timeline_view.h"
#include "player/picture_rect.h"
#include "player/pixel_reading.h"
#include "player/timeline_marks.h"
#include "player/turning_tables.h"

namespace {

using player::Action;
using player::Rect;
using qbtest::TurningEveryOtherFrame;

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(Beside, NothingOfThePictureIsCoveredFrom960x720Up) {
  struct Case {
    int w, h;
    bool square, whole;
  } const cases[] = {{960, 720, false, false},   {1024, 768, false, false},
                     {1280, 720, false, false},  {1280, 1024, false, false},
                     {1920, 1080, false, false}, {1920, 1080, true, true},
                     {2560, 1440, false, false}, {3840, 2160, false, true}};
  player::TableHistory history;
  TurningEveryOtherFrame(history, 40);
  ASSERT_TRUE(history.Analyse(100));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    player::Overlay overlay;
    for (const Action a : {Action::ToggleXray, Action::ToggleTimeline, Action::TogglePalette})
      overlay.Apply(a, 0);
    const Rect picture =
        player::PictureRect(c.w, c.h, 320, 200, c.square, c.whole, overlay.panels());
    const player::Layout l = overlay.LayoutOn(c.w, c.h, picture);
    ASSERT_TRUE(l.band_below);
    ASSERT_TRUE(l.column_beside);
    EXPECT_GE(picture.x, 0);
    EXPECT_GE(picture.y, 0);
    // The message strip's last row, 191 of 200, is on the canvas, and so is the whole picture.
    EXPECT_LE(picture.y + picture.h, c.h);
    EXPECT_LE(picture.x + picture.w, c.w);
    EXPECT_GE(picture.h, c.h / 2);
    for (const Rect& part : {l.palette, l.palette_text, l.palette_timeline, l.timeline_hit})
      EXPECT_FALSE(Overlaps(part, picture))
          << part.x << "," << part.y << " " << part.w << "x" << part.h;
    EXPECT_GE(l.xray.x, picture.x + picture.w);
    EXPECT_LE(l.palette.x + l.palette.w, c.w);
    EXPECT_LE(l.palette_timeline.y + l.palette_timeline.h, c.h);

    // Drawn, the picture's pixels are as they were (the information has faded by then).
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.w) * c.h * 4, 0);
    std::vector<std::uint8_t> indices(320 * 200, 3), dac(768, 20);
    for (int y = picture.y; y < picture.y + picture.h; ++y)
      std::fill_n(pixels.begin() + (static_cast<std::ptrdiff_t>(y) * c.w + picture.x) * 4,
                  picture.w * 4, std::uint8_t{77});
    player::Canvas canvas{pixels.data(), c.w, c.h, c.w * 4};
    player::Presented shown;
    shown.indices = indices.data(), shown.width = 320, shown.height = 200, shown.dac = dac.data();
    shown.rect = picture;
    shown.history = &history;
    overlay.PointerAt(picture.x + picture.w / 2, picture.y + picture.h / 2);
    player::TransportState state;
    state.position = 21;
    overlay.Draw(canvas, shown, state, 10 * player::Overlay::kShowNs);
    int touched = 0;
    for (int y = picture.y; y < picture.y + picture.h; ++y) {
      for (int x = picture.x; x < picture.x + picture.w; ++x)
        touched += pixels[(static_cast<std::size_t>(y) * c.w + x) * 4] != 77 ? 1 : 0;
    }
    EXPECT_EQ(touched, 0);
  }
}

TEST(Beside, TooNarrowAWindowKeepsThePanelsOverThePicture) {
  player::Panels open;
  open.beside = true;
  const Rect picture = player::PictureRect(400, 600, 320, 200, false, false, open);
  EXPECT_EQ(picture, player::PictureRect(400, 600, 320, 200, false));
  player::OpenPanels panels;
  panels.beside = true;
  EXPECT_FALSE(player::LayoutFor(400, 600, picture, {}, panels).column_beside);
}

// The letterbox's room is taken before the picture grows smaller.
TEST(Beside, TheLetterboxGoesFirst) {
  player::Panels open;
  open.beside = true;
  const Rect wide = player::PictureRect(1920, 1080, 320, 200, false, false, open);
  EXPECT_EQ(wide.h, 1080);
  EXPECT_EQ(wide.w, 1440);
  EXPECT_GE(1920 - (wide.x + wide.w), player::ColumnWidth(1080));
}

TEST(TimelineSpan, ZoomKeepsThePlayheadInTheMiddle) {
  struct Case {
    int zoom;
    std::uint64_t playhead, first_frame, mark_step;
  } const cases[] = {
      {0, 10000, 10000 - 250, 200}, {2, 10000, 8997, 1000}, {-2, 10000, 9937, 50},
      {6, 10000, 1, 10000},         {0, 10, 1, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    const player::TimelineSpan span = player::TimelineSpan::Around(c.playhead, 500, 25480, c.zoom);
    EXPECT_EQ(span.FrameAt(span.first), c.first_frame);
    const std::uint64_t at = span.ColumnOf(c.playhead) - span.first;
    // (At 64 frames a column the whole run fits.)
    if (c.playhead > 1000 && c.zoom < player::kTimelineZoomOut) {
      EXPECT_NEAR(static_cast<double>(at), 250, 4);
    }
    EXPECT_EQ(player::MarkStep(span, 126), c.mark_step);
    // A click on a column goes to the frame it shows.
    const Rect strip{0, 0, 500, 100};
    EXPECT_EQ(player::TimelineFrameAt(strip, c.playhead, 25480, static_cast<int>(at), 50, c.zoom),
              span.FrameAt(span.ColumnOf(c.playhead)));
  }
  player::Overlay overlay;
  for (int i = 0; i < 10; ++i)
    overlay.Apply(Action::TimelineZoomOut, 0);
  EXPECT_EQ(overlay.timeline_zoom(), player::kTimelineZoomOut);
  for (int i = 0; i < 20; ++i)
    overlay.Apply(Action::TimelineZoomIn, 0);
  EXPECT_EQ(overlay.timeline_zoom(), player::kTimelineZoomIn);
}

TEST(PixelReading, ThePixelsEntryItsRangeAndHowItMoves) {
  player::TableHistory history;
  TurningEveryOtherFrame(history, 40);
  EXPECT_EQ(player::EntryReading(5, &history, 21), "entry 5");  // not yet described
  ASSERT_TRUE(history.Analyse(100));
  EXPECT_EQ(player::EntryReading(5, &history, 22),
            "entry 5: in 1-10, turning down 1 every 2 frames");
  // Between two ticks, the last tick's.
  EXPECT_EQ(player::EntryReading(5, &history, 21),
            "entry 5: in 1-10, turning down 1 every 2 frames");
  EXPECT_EQ(player::EntryReading(200, &history, 21), "entry 200: still");

  // The pointer on a pixel of entry 7 of the picture.
  std::vector<std::uint8_t> indices(320 * 200, 0), dac(768, 0);
  indices[100 * 320 + 160] = 7;
  player::Presented shown;
  shown.indices = indices.data(), shown.width = 320, shown.height = 200, shown.dac = dac.data();
  shown.rect = {0, 0, 960, 600};
  shown.history = &history;
  player::Overlay overlay;
  overlay.PointerAt(160 * 3 + 1, 100 * 3 + 1);
  player::TransportState state;
  state.position = 22;
  const std::vector<std::string> lines = overlay.PointerText(shown, state, 80);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "pixel 160,100, entry 7: in 1-10, turning down 1 every 2 frames");
  EXPECT_EQ(overlay.PointerText(shown, state, 30).size(), 3u);
}

}  // namespace
