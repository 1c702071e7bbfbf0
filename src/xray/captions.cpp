// The WebVTT track of the grouped lines.
#include "xray/captions.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

#include "gfx/vga.h"

namespace xray {

namespace {

// Milliseconds from the first frame to the start of frame n: at the demo's rate, or by the
// clock where there is one.
std::int64_t ms_at(std::uint64_t frame, std::uint64_t first, const FrameClock* clock) {
  if (frame <= first) return 0;
  if (clock) return std::llround((clock->At(frame) - clock->At(first)) * 1000);
  return static_cast<std::int64_t>(frame - first) * vga::kRefreshPer * 1000 / vga::kRefreshHz;
}

std::string stamp(std::int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64 ".%03" PRId64,
                ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return text;
}

// "0.9 s", "3.7 s", "12 s": at the demo's rate, or at the clock's mean frame.
std::string seconds(std::uint64_t frames, const FrameClock* clock) {
  const double s = clock && clock->starts.size() > 1
                       ? clock->Span(frames, 1, clock->starts.size() - 1)
                       : static_cast<double>(frames) * vga::kRefreshPer / vga::kRefreshHz;
  char text[32];
  // A no-break space: the number and its unit stay on one line.
  std::snprintf(text, sizeof text, s < 10 ? "%.1f\u00a0s" : "%.0f\u00a0s", s);
  return text;
}

// Characters as a reader counts them: an en dash is one.
std::size_t length(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text)
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Words wrapped at spaces to lines of kCaptionChars, at most `most` of them; what does not fit
// ends in an ellipsis.
std::vector<std::string> wrapped(const std::string& text, std::size_t most) {
  std::vector<std::string> lines;
  std::string line, word;
  bool cut = false;
  const auto put = [&](const std::string& w) {
    if (cut) return;
    if (!line.empty() && length(line) + 1 + length(w) > kCaptionChars) {
      if (lines.size() + 1 == most) {
        cut = true;
        return;
      }
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + w;
  };
  for (const char c : text + " ") {
    if (c != ' ') {
      word += c;
      continue;
    }
    if (!word.empty()) put(word);
    word.clear();
  }
  if (cut) {
    while (!line.empty() && (line.back() == ',' || line.back() == ';'))
      line.pop_back();
    line += "\u2026";
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// "over 63 frames" and "holds 50" in seconds.
std::string in_seconds(const std::string& text, const FrameClock* clock) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const bool holds = text.compare(i, 6, "holds ") == 0;
    const bool over = text.compare(i, 5, "over ") == 0;
    if (!holds && !over) {
      out += text[i++];
      continue;
    }
    std::size_t j = i + (holds ? 6 : 5), k = j;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9')
      ++k;
    if (k == j) {
      out += text[i++];
      continue;
    }
    out += text.substr(i, j - i) + seconds(std::stoull(text.substr(j, k - j)), clock);
    if (text.compare(k, 7, " frames") == 0) k += 7;
    i = k;
  }
  return out;
}

// What a cue says first: fades of every kind, then turns, then sets.
int rank(const GroupedLine& line) {
  switch (line.kind) {
    case LineKind::kBurst:
    case LineKind::kTurnRound:
    case LineKind::kSwap:
    case LineKind::kFade:
      return 0;
    case LineKind::kTurn:
      return 1;
    case LineKind::kFlash:
    case LineKind::kSet:
      break;
  }
  return 2;
}

struct Cue {
  std::int64_t from, to;
  std::vector<std::string> lines;
};

}  // namespace

std::string CaptionOf(const GroupedLine& line, const FrameClock* clock) {
  switch (line.kind) {
    case LineKind::kSwap:
      return line.entries + " turn, swapping every " +
             seconds(static_cast<std::uint64_t>(line.period), clock);
    case LineKind::kTurnRound:
      return line.what + " to and fro, turning round every " +
             seconds(static_cast<std::uint64_t>(line.period), clock);
    case LineKind::kBurst:
      return "every " + seconds(static_cast<std::uint64_t>(line.period), clock) + ", " + line.what +
             " to " + line.target + " and back";
    case LineKind::kFade:
      return in_seconds(line.text, clock);
    case LineKind::kTurn:
    case LineKind::kFlash:
    case LineKind::kSet:
      break;
  }
  return line.what;
}

std::string WebVtt(std::span<const ChapterLines> chapters, std::uint64_t first,
                   const FrameClock* clock) {
  std::vector<Cue> cues;
  constexpr std::int64_t kFlashMs = 1000;
  for (const ChapterLines& chapter : chapters) {
    if (chapter.last < first) continue;
    std::vector<const GroupedLine*> lines;
    for (const GroupedLine& line : chapter.lines) {
      if (line.kind != LineKind::kFlash && line.last >= first) lines.push_back(&line);
      if (line.kind != LineKind::kFlash) continue;
      for (const std::uint64_t at : line.at) {
        if (at >= first)
          cues.push_back({ms_at(at, first, clock), ms_at(at, first, clock) + kFlashMs,
                          wrapped(CaptionOf(line, clock), 2)});
      }
    }
    // The lines that matter most and last longest, in two lines of text at most.
    std::stable_sort(lines.begin(), lines.end(), [](const GroupedLine* a, const GroupedLine* b) {
      if (rank(*a) != rank(*b)) return rank(*a) < rank(*b);
      return a->last - a->first > b->last - b->first;
    });
    Cue cue{ms_at(chapter.first, first, clock), ms_at(chapter.last + 1, first, clock), {}};
    for (const GroupedLine* line : lines) {
      if (cue.lines.size() >= 2) break;
      for (std::string& text : wrapped(CaptionOf(*line, clock), 2 - cue.lines.size()))
        cue.lines.push_back(std::move(text));
    }
    if (!cue.lines.empty() && cue.to > cue.from) cues.push_back(std::move(cue));
  }
  std::stable_sort(cues.begin(), cues.end(),
                   [](const Cue& a, const Cue& b) { return a.from < b.from; });
  std::string out = "WEBVTT\n";
  for (const Cue& cue : cues) {
    out.append("\n").append(stamp(cue.from)).append(" --> ").append(stamp(cue.to)).append("\n");
    for (const std::string& line : cue.lines)
      out.append(line).append("\n");
  }
  return out;
}

}  // namespace xray
