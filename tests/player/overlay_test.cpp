// What the player draws and how it takes keys and clicks: Esc closes what is open before it
// quits, clicks seek on the timeline and mark palette entries, the marked entry blinks in a
// colour that stands out, the help card lists only what the host offers, and nothing is drawn
// outside the overlay's own places.
#include "player/overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/entry.h"
#include "player/no_wait.h"

namespace {

using player::Action;
using player::HostDuty;

using qbtest::NoWait;

TEST(Overlay, EscClosesTheHelpThenClearsTheMarkThenQuits) {
  NoWait pacer;
  player::Player transport(pacer, {});
  player::Overlay overlay;
  const player::Layout layout = player::LayoutFor(960, 720, {0, 0, 960, 720});
  EXPECT_EQ(player::Dispatch(Action::TogglePalette, transport, overlay, 0), HostDuty::None);
  overlay.ClickAt(layout.palette.x + 1, layout.palette.y + 1, layout, 0);
  EXPECT_EQ(overlay.marked(), 0);
  EXPECT_EQ(player::Dispatch(Action::ToggleHelp, transport, overlay, 0), HostDuty::None);
  EXPECT_EQ(player::Dispatch(Action::Close, transport, overlay, 0), HostDuty::None);
  EXPECT_FALSE(overlay.help_open());
  EXPECT_EQ(overlay.marked(), 0);
  EXPECT_EQ(player::Dispatch(Action::Close, transport, overlay, 0), HostDuty::None);
  EXPECT_EQ(overlay.marked(), -1);
  EXPECT_TRUE(overlay.palette_open());
  EXPECT_EQ(player::Dispatch(Action::Close, transport, overlay, 0), HostDuty::Quit);
  // q quits whatever is open; the host's own keys go to the host.
  EXPECT_EQ(player::Dispatch(Action::ToggleHelp, transport, overlay, 0), HostDuty::None);
  EXPECT_EQ(player::Dispatch(Action::Quit, transport, overlay, 0), HostDuty::Quit);
  EXPECT_EQ(player::Dispatch(Action::FullScreen, transport, overlay, 0), HostDuty::FullScreen);
  EXPECT_EQ(player::Dispatch(Action::Screenshot, transport, overlay, 0), HostDuty::Screenshot);
}

// The information's own line: a refusal of the transport's or the host's word on a save,
// whichever came last, for kShowNs.
TEST(Overlay, TheInformationSaysTheNewestNoteForAWhile) {
  NoWait pacer;  // the refusal is made at 0
  player::StartPoint outputs;
  outputs.outputs_attached = true;
  player::Player transport(pacer, outputs);
  player::Overlay overlay;
  const std::int64_t show = player::Overlay::kShowNs;
  EXPECT_EQ(overlay.Note(player::StateOf(transport), 0), "");
  transport.SeekTo(500);
  const player::TransportState refused = player::StateOf(transport);
  EXPECT_EQ(overlay.Note(refused, show - 1), "outputs take every frame: no seeking");
  EXPECT_EQ(overlay.Note(refused, show), "");
  overlay.Say("saved ~/quentaribol-frame-000001.png", 1000);
  EXPECT_EQ(overlay.Note(refused, 1000), "saved ~/quentaribol-frame-000001.png");
  EXPECT_EQ(overlay.Note(refused, 1000 + show), "");
  EXPECT_TRUE(overlay.Animating(refused, 1000 + show - 1));
  overlay.Say("not saved: Permission denied", -1);
  EXPECT_EQ(overlay.Note(refused, 0), "outputs take every frame: no seeking");
}

// The window offers every action; a page leaves quitting and the screenshot to the browser.
const player::ActionSet kPage{Action::Quit, Action::Screenshot};

TEST(HelpCard, ListsOnlyWhatTheHostOffers) {
  struct Row {
    const char* keys;
    const char* window;  // the line's description on each card; nullptr when it is not there
    const char* page;
  };
  const Row rows[] = {
      {"Space", "pause / play", "pause / play"},
      {"H, F1", "this list of keys", "this list of keys"},
      {"F, F11, Alt+Enter", "full screen", "full screen"},
      {"F12", "save the frame as a PNG", nullptr},
      {"Q", "quit", nullptr},
      {"Esc", "close the help, clear the mark, or quit", "close the help or clear the mark"},
      {"F1", nullptr, nullptr},  // a second key shares its action's line
      {"Your art", nullptr, "drop the twelve files here"},
  };
  const std::vector<player::HelpLine> window = player::HelpLines(), page = player::HelpLines(kPage);
  const auto described = [](const std::vector<player::HelpLine>& card, const char* keys) {
    const auto at = std::find_if(card.begin(), card.end(),
                                 [&](const player::HelpLine& l) { return l.keys == keys; });
    return at == card.end() ? std::string("(none)") : at->description;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    EXPECT_EQ(described(window, row.keys), row.window ? row.window : "(none)");
    EXPECT_EQ(described(page, row.keys), row.page ? row.page : "(none)");
  }
  // This page's card is a line shorter (two keys fewer, the line on dropping art more), and so
  // is the place kept for it.
  EXPECT_EQ(page.size() + 1, window.size());
  const player::Rect picture{0, 0, 960, 720};
  EXPECT_EQ(player::LayoutFor(960, 720, picture).help.h -
                player::LayoutFor(960, 720, picture, kPage).help.h,
            player::kGlyphHeight);
}

// A 1280 x 1024 screen of one grey with the picture 1280 x 960 on it, for an overlay to draw on.
struct Screen {
  static constexpr int kW = 1280, kH = 1024;
  const player::Rect picture{0, 32, 1280, 960};
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(std::size_t{kW} * kH * 4, 77);
  std::vector<std::uint8_t> indices = std::vector<std::uint8_t>(64000, 3);
  std::vector<std::uint8_t> dac = std::vector<std::uint8_t>(768, 20);

  player::Canvas canvas() { return {pixels.data(), kW, kH, 4 * kW}; }
  player::Presented presented() const {
    return {indices.data(), 320, 200, dac.data(), {}, picture};
  }
  const std::uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * kW + x) * 4];
  }
};

// Every line of the card ends inside it: its right margin, inside the outline, stays the bare fill.
TEST(HelpCard, EveryLineEndsInsideTheCard) {
  for (const player::ActionSet left_out : {player::ActionSet{}, kPage}) {
    SCOPED_TRACE(left_out.Has(Action::Quit) ? "page" : "window");
    Screen screen;
    player::Canvas canvas = screen.canvas();
    player::Overlay overlay(left_out);
    overlay.Apply(Action::ToggleHelp, 0);
    overlay.Draw(canvas, screen.presented(), player::TransportState{}, 0);

    const player::Layout layout =
        player::LayoutFor(Screen::kW, Screen::kH, screen.picture, left_out);
    const player::Rect card = layout.help;
    const int s = layout.scale, margin = 8 * s;
    const std::uint8_t* fill = screen.at(card.x + s, card.y + s);
    int ink = 0;
    for (int y = card.y + s; y < card.y + card.h - s; ++y) {
      for (int x = card.x + card.w - margin; x < card.x + card.w - s; ++x)
        ink += std::equal(fill, fill + 4, screen.at(x, y)) ? 0 : 1;
    }
    EXPECT_EQ(ink, 0);
  }
}

TEST(Overlay, ClicksSeekOnTheTimelineAndMarkEntries) {
  player::Overlay overlay;
  const player::Layout l = player::LayoutFor(960, 720, {0, 0, 960, 720});
  const int y = l.timeline.y;
  EXPECT_EQ(overlay.ClickAt(l.timeline.x - 5, y, l, 0), 1u);
  // The middle of the bar, to within the frames a pixel stands for.
  const auto middle = overlay.ClickAt(l.timeline.x + l.timeline.w / 2, y, l, 0);
  ASSERT_TRUE(middle.has_value());
  EXPECT_NEAR(static_cast<double>(*middle), (1.0 + kDemoFrames) / 2,
              static_cast<double>(kDemoFrames) / l.timeline.w + 1);
  EXPECT_EQ(overlay.ClickAt(l.timeline.x + l.timeline.w + 5, y, l, 0), kDemoFrames);
  EXPECT_EQ(overlay.ClickAt(l.timeline.x, l.timeline_hit.y - 1, l, 0), std::nullopt);

  // The palette view takes clicks only while it is open: entry 16 * row + column.
  const int x = l.palette.x + 5 * l.cell + 1, row_y = l.palette.y + 3 * l.cell + 1;
  overlay.ClickAt(x, row_y, l, 0);
  EXPECT_EQ(overlay.marked(), -1);
  overlay.Apply(Action::TogglePalette, 0);
  EXPECT_EQ(overlay.ClickAt(x, row_y, l, 1000), std::nullopt);
  EXPECT_EQ(overlay.marked(), 53);
  EXPECT_EQ(overlay.BlinkingEntry(1000), 53);
  EXPECT_EQ(overlay.BlinkingEntry(1000 + player::Overlay::kBlinkNs), -1);
  EXPECT_EQ(overlay.BlinkingEntry(1000 + 2 * player::Overlay::kBlinkNs), 53);
  overlay.ClickAt(x, row_y, l, 0);
  EXPECT_EQ(overlay.marked(), -1);
  // With the help card open a click only closes it.
  overlay.Apply(Action::ToggleHelp, 0);
  EXPECT_EQ(overlay.ClickAt(l.timeline.x, y, l, 0), std::nullopt);
  EXPECT_FALSE(overlay.help_open());
}

TEST(Overlay, ShownColoursExpandAndLightTheBlinkingEntry) {
  std::vector<std::uint8_t> dac(768, 0);
  dac[3 * 7] = 63, dac[3 * 7 + 1] = 32, dac[3 * 7 + 2] = 1;
  dac[3 * 9] = dac[3 * 9 + 1] = dac[3 * 9 + 2] = 60;
  const auto plain = player::ShownColours(dac.data(), -1);
  EXPECT_EQ(plain[7].r, 255);
  EXPECT_EQ(plain[7].g, 130);
  EXPECT_EQ(plain[7].b, 4);
  // Lit, a dark entry turns white, a light one black.
  EXPECT_EQ(player::ShownColours(dac.data(), 0)[0].r, 255);
  EXPECT_EQ(player::ShownColours(dac.data(), 9)[9].r, 0);
  EXPECT_EQ(player::ShownColours(dac.data(), 9)[7].r, 255);
}

TEST(Overlay, DrawsOnlyInItsOwnPlaces) {
  for (const player::ActionSet left_out : {player::ActionSet{}, kPage}) {
    SCOPED_TRACE(left_out.Has(Action::Quit) ? "page" : "window");
    Screen screen;
    const Screen before = screen;
    player::Canvas canvas = screen.canvas();
    constexpr int kW = Screen::kW, kH = Screen::kH;

    player::Overlay overlay(left_out);
    overlay.Apply(Action::TogglePalette, 0);
    overlay.Apply(Action::ToggleHelp, 0);
    overlay.Apply(Action::GoTo, 0);
    overlay.prompt().Type('1');
    overlay.Poke(0);
    overlay.PointerAt(600, 500);
    player::Presented shown = screen.presented();
    shown.changed.set(17);
    player::TransportState state{
        12000, true, false, 2, "outputs take every frame: no seeking", 0, {100, 25481, true}};
    overlay.Draw(canvas, shown, state, 1);

    const player::Layout l = player::LayoutFor(kW, kH, screen.picture, left_out);
    const player::Rect places[] = {l.info,
                                   l.timeline_hit,
                                   l.palette_text,
                                   l.help,
                                   l.prompt,
                                   {l.palette.x - l.scale, l.palette.y - l.scale,
                                    l.palette.w + 2 * l.scale, l.palette.h + 2 * l.scale}};
    int drawn = 0, stray = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (std::equal(screen.at(x, y), screen.at(x, y) + 4, before.at(x, y))) continue;
        ++drawn;
        bool placed = false;
        for (const player::Rect& r : places)
          placed |= r.Contains(x, y);
        stray += placed ? 0 : 1;
      }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(stray, 0);
  }
}

}  // namespace
