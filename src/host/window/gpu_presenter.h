// Drawing with a graphics card: the picture in a texture of its own size, nearest-neighbour to a
// whole multiple in a second texture, then one linear step to the exact size as it is copied to
// the output; the rows the look shades as translucent black rows over the picture; the overlay
// on its own blended layer.
#pragma once

#include "host/window/presenter.h"
#include "host/window/renderer_textures.h"

namespace host {

class GpuPresenter final : public Presenter {
 public:
  GpuPresenter(SDL_Renderer* renderer, bool square_pixels);
  void Forget() override;
  void Draw(const OverlayPainter& overlay = nullptr) override;
  void Present() override;
  std::pair<int, int> OutputSize() const override;

 private:
  void Uploaded(std::uint8_t mode) override;
  void draw_shading();

  SDL_Renderer* renderer_;
  TextureLimits limits_;
  // The picture's own textures, 320 x 200 and 720 x 400, and the one last uploaded.
  SizedTexture graphics_{SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest};
  SizedTexture text_{SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest};
  SDL_Texture* current_ = nullptr;
  SizedTexture scaled_{SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear};  // the whole multiple
  SizedTexture layer_{SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest, SDL_BLENDMODE_BLEND};
};

}  // namespace host
