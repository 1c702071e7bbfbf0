// The X-ray's files: --explain's JSON Lines parse and follow their schema, and the operations
// they carry rebuild each frame's table from the one before; --palette-timeline's columns hold
// the tables of their frames; --captions is a WebVTT track timed from the range's first frame.
#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "host/frame/frame_image.h"
#include "host/output/explain_output.h"
#include "host/output/grouped_output.h"
#include "host/output/palette_timeline_output.h"
#include "support/demo_fixture.h"
#include "support/png_file.h"
#include "support/process.h"
#include "xray/change.h"

namespace {

// A small JSON reader: enough to check the schema, and strict, so a stray comma fails.
struct Json;
using Object = std::map<std::string, Json>;
using Array = std::vector<Json>;
struct Json {
  std::variant<std::nullptr_t, double, std::string, Array, Object> value;
  bool is_number() const { return std::holds_alternative<double>(value); }
  double number() const { return std::get<double>(value); }
  const std::string& text() const { return std::get<std::string>(value); }
  const Array& array() const { return std::get<Array>(value); }
  const Object& object() const { return std::get<Object>(value); }
};

class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}
  Json Document() {
    Json j = value();
    space();
    if (at_ != s_.size()) throw std::runtime_error("text after the value");
    return j;
  }

 private:
  void space() {
    while (at_ < s_.size() && s_[at_] == ' ')
      ++at_;
  }
  void expect(char c) {
    space();
    if (at_ >= s_.size() || s_[at_] != c) throw std::runtime_error(std::string("wanted ") + c);
    ++at_;
  }
  bool next_is(char c) {
    space();
    return at_ < s_.size() && s_[at_] == c;
  }
  std::string string() {
    expect('"');
    std::string out;
    while (at_ < s_.size() && s_[at_] != '"')
      out += s_[at_++];
    expect('"');
    return out;
  }
  Json value() {
    space();
    if (next_is('{')) {
      expect('{');
      Object o;
      while (!next_is('}')) {
        if (!o.empty()) expect(',');
        std::string key = string();
        expect(':');
        o[key] = value();
      }
      expect('}');
      return {o};
    }
    if (next_is('[')) {
      expect('[');
      Array a;
      while (!next_is(']')) {
        if (!a.empty()) expect(',');
        a.push_back(value());
      }
      expect(']');
      return {a};
    }
    if (next_is('"')) return {string()};
    if (s_.compare(at_, 4, "null") == 0) {
      at_ += 4;
      return {nullptr};
    }
    const std::size_t start = at_;
    if (at_ < s_.size() && s_[at_] == '-') ++at_;
    while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_])))
      ++at_;
    if (start == at_) throw std::runtime_error("not a value");
    return {std::stod(s_.substr(start, at_ - start))};
  }
  const std::string& s_;
  std::size_t at_ = 0;
};

// Frames with a table that turns, fades a range and sets an entry, pixels that change in the
// strip and above it, and a frame with nothing new.
std::vector<vga::Frame> frames() {
  std::vector<vga::Frame> out;
  vga::Frame frame{};
  frame.mode = vga::kModeGraphics;
  const Palette distinct = qbtest::DistinctPalette();
  std::copy(distinct.begin(), distinct.end(), frame.dac.begin());
  for (int n = 1; n <= 5; ++n) {
    frame.number = static_cast<std::uint64_t>(n);
    xray::Table table;
    std::copy(frame.dac.begin(), frame.dac.end(), table.begin());
    if (n == 2) xray::Apply({{xray::OpKind::kRotate, 1, 120, -1, {}}}, table);
    if (n == 4) {
      for (int c = 3 * 200; c < 3 * 256; ++c)
        table[c] = static_cast<std::uint8_t>(table[c] - 1);
      table[3 * 5] = 63;
      frame.pixels[185 * 320 + 7] = 9;
      frame.pixels[3 * 320 + 7] = 9;
    }
    std::copy(table.begin(), table.end(), frame.dac.begin());
    out.push_back(frame);
  }
  return out;
}

TEST(ExplainOutput, LinesFollowTheSchemaAndRebuildEveryTable) {
  const auto path = qbtest::TempDir() / "explain.jsonl";
  const std::vector<vga::Frame> run = frames();
  {
    host::ExplainOutput explain(path.string(), {});
    for (const vga::Frame& f : run)
      explain.Show(f);
    explain.Finish();
  }
  const std::vector<std::string> lines = qbtest::FileLines(path);
  ASSERT_EQ(lines.size(), run.size());
  xray::Table table{};  // the first frame is read against black
  for (std::size_t n = 0; n < lines.size(); ++n) {
    SCOPED_TRACE(lines[n]);
    const Object line = Reader(lines[n]).Document().object();
    for (const char* key : {"frame", "mode", "ops", "pixels", "strip_pixels", "box", "strip_box"})
      ASSERT_EQ(line.count(key), 1u) << key;
    EXPECT_EQ(line.size(), 7u);
    EXPECT_EQ(line.at("frame").number(), static_cast<double>(n + 1));
    EXPECT_EQ(line.at("mode").text(), "13h");
    xray::Ops ops;
    for (const Json& j : line.at("ops").array()) {
      const Object& o = j.object();
      xray::Op op;
      const std::string kind = o.at("op").text();
      op.kind = kind == "rotate" ? xray::OpKind::kRotate
                : kind == "step" ? xray::OpKind::kStep
                                 : xray::OpKind::kSet;
      ASSERT_TRUE(kind == "rotate" || kind == "step" || kind == "set") << kind;
      op.first = static_cast<int>(o.at("first").number());
      op.last = static_cast<int>(o.at("last").number());
      if (op.kind == xray::OpKind::kRotate) {
        EXPECT_EQ(o.size(), 4u);
        op.by = static_cast<int>(o.at("by").number());
      } else {
        EXPECT_EQ(o.size(), 4u);
        for (const Json& rgb : o.at("values").array()) {
          ASSERT_EQ(rgb.array().size(), 3u);
          for (const Json& c : rgb.array()) {
            EXPECT_GE(c.number(), 0);
            EXPECT_LE(c.number(), 63);
            op.values.push_back(static_cast<std::uint8_t>(c.number()));
          }
        }
      }
      ops.push_back(op);
    }
    xray::Table now;
    std::copy(run[n].dac.begin(), run[n].dac.end(), now.begin());
    EXPECT_TRUE(xray::Rebuilds(ops, table, now));
    table = now;
  }
  const Object unchanged = Reader(lines[2]).Document().object();
  EXPECT_TRUE(unchanged.at("ops").array().empty());
  EXPECT_EQ(unchanged.at("pixels").number(), 0);
  EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(unchanged.at("box").value));
  const Object changed = Reader(lines[3]).Document().object();
  EXPECT_EQ(changed.at("pixels").number(), 1);
  EXPECT_EQ(changed.at("strip_pixels").number(), 1);
  EXPECT_EQ(changed.at("strip_box").array()[1].number(), 185);
}

TEST(ExplainOutput, WritesTheRangeOnlyAndTheGroupedView) {
  const auto dir = qbtest::TempDir();
  const std::vector<vga::Frame> run = frames();
  {
    host::ExplainOutput frames_out((dir / "range.jsonl").string(), {2, 4});
    host::GroupedOutput grouped((dir / "grouped.jsonl").string(), {},
                                host::GroupedFormat::kJsonLines);
    for (const vga::Frame& f : run) {
      frames_out.Show(f);
      grouped.Show(f);
    }
    frames_out.Finish();
    grouped.Finish();
  }
  const std::vector<std::string> range = qbtest::FileLines(dir / "range.jsonl");
  ASSERT_EQ(range.size(), 3u);
  // Frame 2 is still read against frame 1, outside the range.
  EXPECT_NE(range[0].find("\"op\": \"rotate\", \"first\": 1, \"last\": 120, \"by\": -1"),
            std::string::npos);
  bool turned = false;
  for (const std::string& line : qbtest::FileLines(dir / "grouped.jsonl")) {
    const Object o = Reader(line).Document().object();
    // The schema: these fields and no others, of these types.
    EXPECT_EQ(o.size(), 13u);
    for (const char* name : {"chapter", "text", "kind", "entries", "what", "target"})
      EXPECT_TRUE(std::holds_alternative<std::string>(o.at(name).value)) << name;
    for (const char* name : {"first", "last", "cadence", "count", "period", "frames"})
      EXPECT_TRUE(o.at(name).is_number()) << name;
    EXPECT_TRUE(std::holds_alternative<Array>(o.at("at").value));
    turned |= o.at("text").text().find("1\u2013120 turn down 1, once") != std::string::npos;
  }
  EXPECT_TRUE(turned);

  host::ExplainOutput late((dir / "late.jsonl").string(), {10, 20});
  for (const vga::Frame& f : run)
    late.Show(f);
  EXPECT_THROW(late.Finish(), host::HostError);
  EXPECT_FALSE(std::filesystem::exists(dir / "late.jsonl"));
}

// --captions with a range: a WebVTT track whose time 0 is the range's first frame, as a video
// of the range has it, that ffprobe reads as one.
TEST(GroupedOutput, CaptionsAreTimedFromTheRangesFirstFrame) {
  const auto dir = qbtest::TempDir();
  // The chapter's cue, from the whole run and from frame 3 on: it ends two frames sooner.
  std::vector<std::string> cue;
  for (const host::FrameRange range : {host::FrameRange{1, 5}, host::FrameRange{3, 5}}) {
    const auto path = dir / ("from-" + std::to_string(range.first) + ".vtt");
    host::GroupedOutput captions(path.string(), range, host::GroupedFormat::kWebVtt);
    for (const vga::Frame& f : frames())
      captions.Show(f);
    captions.Finish();
    const std::vector<std::string> lines = qbtest::FileLines(path);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "WEBVTT");
    EXPECT_EQ(lines[1], "");
    cue.push_back(lines[2]);
  }
  const auto end_ms = [](const std::string& timing) {
    return std::stoi(timing.substr(timing.size() - 6, 2)) * 1000 +
           std::stoi(timing.substr(timing.size() - 3));
  };
  for (const std::string& timing : cue)
    EXPECT_EQ(timing.rfind("00:00:00.000 --> 00:00:", 0), 0u) << timing;
  EXPECT_NEAR(end_ms(cue[0]) - end_ms(cue[1]), 2 * 1796000.0 / 125875, 1) << cue[0] << cue[1];

  if (!qbtest::OnPath("ffprobe")) GTEST_SKIP() << "ffprobe is needed (apt-get install ffmpeg)";
  const qbtest::ProgramResult probe =
      qbtest::Run(qbtest::Command({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name",
                                   "-of", "csv=p=0", (dir / "from-3.vtt").string()}));
  EXPECT_EQ(probe.status, 0) << probe.err;
  EXPECT_EQ(probe.out, "webvtt\n");
}

TEST(PaletteTimelineOutput, ColumnsHoldTheTablesOfTheirFrames) {
  const auto path = qbtest::TempDir() / "timeline.png";
  const std::vector<vga::Frame> run = frames();
  {
    host::PaletteTimelineOutput timeline(path.string(), {1, 5}, 2);
    for (const vga::Frame& f : run)
      timeline.Show(f);
    timeline.Finish();
  }
  const qbtest::PngFile png = qbtest::ReadPng(path);
  ASSERT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB);
  ASSERT_EQ(png.width, 3);  // frames 1, 3 and 5
  ASSERT_EQ(png.height, host::kTimelineHeight);
  const std::vector<std::uint8_t>& rgb = png.pixels;
  for (int x = 0; x < 3; ++x) {
    const vga::Frame& frame = run[2 * x];
    for (int entry = 0; entry < 256; ++entry) {
      for (int r = 0; r < host::kTimelineEntryRows; ++r) {
        const int y = host::kTimelineBandRows + host::kTimelineEntryRows * entry + r;
        const std::uint8_t* px = &rgb[3 * (y * 3 + x)];
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(px[c], host::Expand6To8(frame.dac[3 * entry + c]))
              << "column " << x << " entry " << entry;
      }
    }
  }
}

}  // namespace
