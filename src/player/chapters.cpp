// The chapter table. A part begins at the frame after the retraces counted when the script calls
// its routine: the title cards with the switch to 320 x 200, each scene with its set-up (or, for
// scenes without one, the tick that first runs its step), each transition where it is called.
#include "player/chapters.h"

#include <algorithm>
#include <array>

#include "driver/entry.h"

namespace player {
namespace {

constexpr std::array<Chapter, 24> kChapters{{
    {1, "start-up: prompt fades to white", 36},
    {129, "title card", 200},
    {487, "title card, second line", 650},
    {760, "logo entry", 790},
    {822, "scene 1: logo rise", 880},
    {946, "scene 2: logo and message", 1200},
    {2600, "scene 3: bouncing lines", 3500},
    {6920, "shutter wipe", 6990},
    {7054, "scene 4: diamond trail", 8000},
    {8344, "fade-out", 8380},
    {8408, "picture one set-up", 8500},
    {8609, "scene 5: picture one turns", 9500},
    {11529, "scene 7: rainbow", 13500},
    {14249, "fade-out", 14300},
    {14377, "picture two set-up", 14450},
    {14579, "scene 6: picture two turns", 16000},
    {18639, "fade-out", 18700},
    {18767, "scene 8: crossfade", 20000},
    {20508, "static set-up", 20550},
    {20708, "scene 9: static", 21300},
    {21678, "scene 10: flash", 21750},
    {23248, "scenes 11 and 12", 23300},
    {24849, "credits with lightning", 24962},
    {25418, "shutdown fade", 25440},
}};

}  // namespace

std::span<const Chapter> Chapters() {
  return kChapters;
}

std::size_t ChapterAt(std::uint64_t frame) {
  const auto after =
      std::upper_bound(kChapters.begin(), kChapters.end(), frame,
                       [](std::uint64_t f, const Chapter& c) { return f < c.first; });
  return after == kChapters.begin() ? 0 : static_cast<std::size_t>(after - kChapters.begin() - 1);
}

std::uint64_t ChapterLast(std::size_t index) {
  return index + 1 < kChapters.size() ? kChapters[index + 1].first - 1 : kDemoFrames;
}

}  // namespace player
