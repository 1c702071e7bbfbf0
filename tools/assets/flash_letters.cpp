// Block letters and the flash dress.
#include "flash_letters.h"

#include <array>

namespace flash_letters {

namespace {

struct Glyph {
  char letter;
  int columns;
  std::array<const char*, 5> rows;
};

constexpr Glyph kGlyphs[] = {
    {'A', 4, {".##.", "#..#", "####", "#..#", "#..#"}},
    {'E', 4, {"####", "#...", "###.", "#...", "####"}},
    {'L', 4, {"#...", "#...", "#...", "#...", "####"}},
    {'O', 4, {".##.", "#..#", "#..#", "#..#", ".##."}},
    {'P', 4, {"###.", "#..#", "###.", "#...", "#..."}},
    {'R', 4, {"###.", "#..#", "###.", "#.#.", "#..#"}},
    {'T', 5, {"#####", "..#..", "..#..", "..#..", "..#.."}},
    {'W', 5, {"#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
};

const Glyph* find(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.letter == c) return &g;
  return nullptr;
}

bool cell(const Glyph& g, int row, int col) {
  return row >= 0 && row < 5 && col >= 0 && col < g.columns && g.rows[row][col] == '#';
}

// Whether the point (u, v) of a cell, counted in half pixels from the cell's top left corner,
// is ink. A filled cell loses each corner whose two sides are open; an empty cell gains each
// corner whose two sides are ink round an open diagonal, so every outer bend becomes a diagonal
// while the corners of counters and of an E's arms stay square.
bool ink(const Glyph& g, int row, int col, int u, int v, int cw, int ch) {
  const bool filled = cell(g, row, col);
  for (int corner = 0; corner < 4; ++corner) {
    const int dr = corner < 2 ? -1 : 1, dc = (corner % 2 == 0) ? -1 : 1;
    const int cu = dc < 0 ? u : 2 * cw - u, cv = dr < 0 ? v : 2 * ch - v;
    const bool near = cu * ch + cv * cw < cw * ch;
    if (!near) continue;
    const bool side_a = cell(g, row + dr, col), side_b = cell(g, row, col + dc);
    if (filled && !side_a && !side_b) return false;
    if (!filled && side_a && side_b && !cell(g, row + dr, col + dc)) return true;
  }
  return filled;
}

// Counters too small to show the noise through the outline (an A's, a small P's) become solid
// outline colour, so that they read as holes rather than as specks.
void fill_small_counters(std::vector<std::uint8_t>& px, int width, int height,
                         std::uint8_t colour) {
  constexpr std::size_t kSmall = 160;
  std::vector<int> region(px.size(), -1);
  std::vector<std::size_t> stack, members;
  for (std::size_t start = 0; start < px.size(); ++start) {
    if (px[start] != 0 || region[start] >= 0) continue;
    bool open = false;
    members.clear();
    stack.push_back(start);
    region[start] = 1;
    while (!stack.empty()) {
      const std::size_t at = stack.back();
      stack.pop_back();
      members.push_back(at);
      const int x = static_cast<int>(at % width), y = static_cast<int>(at / width);
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1) open = true;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height) continue;
        const std::size_t to = static_cast<std::size_t>(n[1]) * width + n[0];
        if (px[to] != 0 || region[to] >= 0) continue;
        region[to] = 1;
        stack.push_back(to);
      }
    }
    if (!open && members.size() < kSmall)
      for (std::size_t at : members)
        px[at] = colour;
  }
}

}  // namespace

Mask Word(std::string_view text, int cell_w, int cell_h, int gap, int lean) {
  int upright = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = find(text[i]);
    upright += (g != nullptr ? g->columns : 3) * cell_w + (i + 1 < text.size() ? gap : 0);
  }
  Mask m;
  m.height = 5 * cell_h;
  m.width = upright + (m.height - 1) / lean;
  m.on.assign(static_cast<std::size_t>(m.width) * m.height, 0);
  int left = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = find(text[i]);
    const int columns = g != nullptr ? g->columns : 3;
    if (g != nullptr) {
      for (int y = 0; y < m.height; ++y) {
        const int shift = (m.height - 1 - y) / lean;
        for (int k = 0; k < columns * cell_w; ++k) {
          const int row = y / cell_h, col = k / cell_w;
          const int u = 2 * (k % cell_w) + 1, v = 2 * (y % cell_h) + 1;
          if (ink(*g, row, col, u, v, cell_w, cell_h))
            m.on[static_cast<std::size_t>(y) * m.width + left + shift + k] = 1;
        }
      }
    }
    left += columns * cell_w + gap;
  }
  return m;
}

std::vector<std::uint8_t> Dress(const Mask& mask, int width, int height, int x0, int y0,
                                Stripes stripes) {
  constexpr std::uint8_t kWhite = 32, kPink = 33, kEdge = 36, kShadow = 38, kOutline = 40;
  constexpr int kOutlinePx = 2, kShadowPx = 3;
  auto in = [&](int x, int y) { return mask.at(x - x0, y - y0); };
  auto near = [&](int x, int y, int r) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r + 1 && in(x + dx, y + dy)) return true;
    return false;
  };
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t c = 0;
      if (in(x, y)) {
        const bool lit = !in(x, y - 1) || !in(x - 1, y);
        const bool dark = !in(x, y + 1) || !in(x + 1, y);
        if (lit)
          c = kWhite;
        else if (dark)
          c = kEdge;
        else if (!in(x - 1, y - 1) || !in(x, y - 2) || !in(x - 2, y))
          c = kPink;
        else {
          // The palette turns down, so each colour moves to the next lower index: with the
          // index falling along the stripes' axis, the colours flow forward along it.
          const int along = x + stripes.slope * y;
          c = static_cast<std::uint8_t>(31 - (along / stripes.stripe_px) % 16);
        }
      } else if (near(x, y, kOutlinePx)) {
        c = kOutline;
      } else if (near(x - kShadowPx, y - kShadowPx, kOutlinePx)) {
        c = kShadow;
      }
      px[static_cast<std::size_t>(y) * width + x] = c;
    }
  }
  fill_small_counters(px, width, height, kOutline);
  return px;
}

}  // namespace flash_letters
