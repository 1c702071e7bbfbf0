// Frames drawn with a graphics card.
#include "host/window/gpu_presenter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "player/look.h"

namespace host {
namespace {

int ceil_div(int a, int b) {
  return (a + b - 1) / b;
}

}  // namespace

GpuPresenter::GpuPresenter(SDL_Renderer* renderer, bool square_pixels)
    : Presenter(square_pixels), renderer_(renderer), limits_(renderer) {}

void GpuPresenter::Forget() {
  for (SizedTexture* texture : {&graphics_, &text_, &scaled_, &layer_})
    texture->Forget();
  current_ = nullptr;
  renderer_ = nullptr;
}

void GpuPresenter::Uploaded(std::uint8_t mode) {
  const bool graphics = mode == vga::kModeGraphics;
  SDL_Texture* texture = (graphics ? graphics_ : text_).At(renderer_, width(), height());
  const Locked locked(texture);
  for (int y = 0; y < height(); ++y) {
    auto* row = reinterpret_cast<Uint32*>(locked.pixels + y * locked.pitch);
    const std::uint8_t* source = indices() + y * width();
    for (int x = 0; x < width(); ++x)
      row[x] = colours()[source[x]];
  }
  current_ = texture;
}

void GpuPresenter::Draw(const OverlayPainter& overlay) {
  const auto [out_w, out_h] = BeginDrawing(renderer_, limits_);
  Place(out_w, out_h);
  const PixelRect rect = picture_rect();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (current_ != nullptr && rect.w > 0) {
    const SDL_Rect target{rect.x, rect.y, rect.w, rect.h};
    // Nearest-neighbour to the whole multiple at or above the target size, so that the linear
    // step only ever shrinks, by less than half: it blends at most one screen pixel at each
    // boundary between two of the picture's pixels, and none at all at an exact multiple.
    const int kx = std::max(1, std::min(ceil_div(rect.w, width()), limits_.w / width()));
    const int ky = std::max(1, std::min(ceil_div(rect.h, height()), limits_.h / height()));
    const bool exact = rect.w == kx * width() && rect.h == ky * height();
    if (exact || !SDL_RenderTargetSupported(renderer_)) {
      SDL_RenderCopy(renderer_, current_, nullptr, &target);
    } else {
      SDL_Texture* scaled = scaled_.At(renderer_, kx * width(), ky * height());
      SDL_SetRenderTarget(renderer_, scaled);
      SDL_RenderCopy(renderer_, current_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, scaled, nullptr, &target);
    }
    draw_shading();
  }
  if (!overlay || out_w <= 0 || out_h <= 0) return;
  SDL_Texture* layer = layer_.At(renderer_, out_w, out_h);
  {
    const Locked locked(layer);
    for (int y = 0; y < out_h; ++y)
      std::memset(locked.pixels + y * locked.pitch, 0, static_cast<std::size_t>(out_w) * 4);
    player::Canvas canvas = ArgbCanvas(locked.pixels, locked.pitch, out_w, out_h, true);
    overlay(canvas, rect);
  }
  SDL_RenderCopy(renderer_, layer, nullptr, nullptr);
}

// The shaded rows as translucent black, one rectangle for each run of them, those of one level
// in one call.
void GpuPresenter::draw_shading() {
  const PixelRect rect = picture_rect();
  const std::vector<player::ShadedRows> runs = player::ShadedRuns(look(), height(), rect.h);
  if (runs.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Rect> rows;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    rows.push_back({rect.x, rect.y + runs[i].first, rect.w, runs[i].count});
    if (i + 1 < runs.size() && runs[i + 1].level == runs[i].level) continue;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0,
                           static_cast<Uint8>(255 - (255 * runs[i].level + 128) / 256));
    SDL_RenderFillRects(renderer_, rows.data(), static_cast<int>(rows.size()));
    rows.clear();
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

std::pair<int, int> GpuPresenter::OutputSize() const {
  return DrawnSize(renderer_, limits_);
}

void GpuPresenter::Present() {
  SDL_RenderPresent(renderer_);
}

}  // namespace host
