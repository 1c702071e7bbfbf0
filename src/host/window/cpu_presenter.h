// Drawing in software: the processor scales the picture in one pass (SharpScaler), the shaded
// rows darkened in it, and draws the overlay straight onto it; into one streaming texture of the
// output's size that the renderer copies pixel for pixel (CpuPresenter), or into the window's
// own surface with no renderer at all (SurfacePresenter).
#pragma once

#include <cstdint>

#include "host/window/presenter.h"
#include "host/window/renderer_textures.h"

namespace host {

class CpuPresenter : public Presenter {
 public:
  // output_format: the window surface's, which the picture is built in when it is 32-bit XRGB.
  CpuPresenter(SDL_Renderer* renderer, bool square_pixels, std::uint32_t output_format = 0);
  void Forget() override;
  void Draw(const OverlayPainter& overlay = nullptr) override;
  void Present() override;
  std::pair<int, int> OutputSize() const override;

 protected:
  // Without a renderer until use_renderer.
  explicit CpuPresenter(bool square_pixels);
  void use_renderer(SDL_Renderer* renderer);
  // The textures destroyed now, before the renderer they belong to.
  void destroy_textures() { output_.Destroy(); }
  SDL_Renderer* renderer_ = nullptr;

 private:
  TextureLimits limits_;
  SizedTexture output_;
};

// Into the window's surface (32-bit XRGB or ARGB), shown as it is (X11's shared memory). Where a
// window is too large for a surface of its own (X allows 32767 x 32767), it draws through a
// renderer of its own from then on, a smaller picture scaled up to the window.
class SurfacePresenter final : public CpuPresenter {
 public:
  SurfacePresenter(SDL_Window* window, bool square_pixels);
  ~SurfacePresenter() override;
  void Forget() override;
  void Draw(const OverlayPainter& overlay = nullptr) override;
  void Present() override;
  std::pair<int, int> OutputSize() const override;

 private:
  SDL_Window* window_;  // none once drawing through the renderer
  SDL_Renderer* owned_renderer_ = nullptr;
};

}  // namespace host
