// Frames drawn by the processor.
#include "host/window/cpu_presenter.h"

namespace host {
namespace {

Uint32 texture_format(std::uint32_t output_format) {
  return output_format == SDL_PIXELFORMAT_RGB888 ? output_format : kTextureFormat;
}

}  // namespace

CpuPresenter::CpuPresenter(SDL_Renderer* renderer, bool square_pixels, std::uint32_t output_format)
    : Presenter(square_pixels),
      renderer_(renderer),
      limits_(renderer),
      output_(SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest, SDL_BLENDMODE_NONE,
              texture_format(output_format)) {}

CpuPresenter::CpuPresenter(bool square_pixels)
    : Presenter(square_pixels), output_(SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest) {}

void CpuPresenter::use_renderer(SDL_Renderer* renderer) {
  renderer_ = renderer;
  limits_ = TextureLimits(renderer);
}

void CpuPresenter::Forget() {
  output_.Forget();
  renderer_ = nullptr;
}

void CpuPresenter::Draw(const OverlayPainter& overlay) {
  const auto [out_w, out_h] = BeginDrawing(renderer_, limits_);
  Place(out_w, out_h);
  if (out_w <= 0 || out_h <= 0) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    return;
  }
  SDL_Texture* output = output_.At(renderer_, out_w, out_h);
  {
    const Locked locked(output);
    Compose(locked.pixels, locked.pitch, out_w, out_h, overlay);
  }
  SDL_RenderCopy(renderer_, output, nullptr, nullptr);
}

void CpuPresenter::Present() {
  SDL_RenderPresent(renderer_);
}

std::pair<int, int> CpuPresenter::OutputSize() const {
  return DrawnSize(renderer_, limits_);
}

SurfacePresenter::SurfacePresenter(SDL_Window* window, bool square_pixels)
    : CpuPresenter(square_pixels), window_(window) {}

SurfacePresenter::~SurfacePresenter() {
  destroy_textures();
  if (owned_renderer_ != nullptr) SDL_DestroyRenderer(owned_renderer_);
}

void SurfacePresenter::Forget() {
  CpuPresenter::Forget();
  owned_renderer_ = nullptr;
  window_ = nullptr;
}

void SurfacePresenter::Draw(const OverlayPainter& overlay) {
  if (window_ == nullptr) {
    if (renderer_ != nullptr) CpuPresenter::Draw(overlay);
    return;
  }
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
    Place(surface->w, surface->h);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    Compose(static_cast<std::uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
            overlay);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return;
  }
  // No surface for a window this large: a renderer of its own; without one this frame is not
  // drawn.
  SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, 0);
  if (renderer == nullptr) return;
  owned_renderer_ = renderer;
  use_renderer(renderer);
  window_ = nullptr;
  CpuPresenter::Draw(overlay);
}

void SurfacePresenter::Present() {
  if (window_ != nullptr) {
    SDL_UpdateWindowSurface(window_);
  } else if (renderer_ != nullptr) {
    CpuPresenter::Present();
  }
}

std::pair<int, int> SurfacePresenter::OutputSize() const {
  if (window_ == nullptr) {
    return renderer_ != nullptr ? CpuPresenter::OutputSize() : std::pair<int, int>{0, 0};
  }
  if (const SDL_Surface* surface = SDL_GetWindowSurface(window_)) return {surface->w, surface->h};
  return {0, 0};
}

}  // namespace host
