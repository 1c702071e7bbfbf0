// Textures of an SDL renderer.
#include "host/window/renderer_textures.h"

#include <algorithm>
#include <string>

#include "host/error/host_error.h"

namespace host {

// Makes, locks and resizes SDL textures, turning a failed creation or lock into a thrown
// HostError, and works out the size to draw at. Fit shrinks an output size to what the renderer's
// textures can hold; BeginDrawing and DrawnSize both go through it, so they agree for the same
// output and limits. BeginDrawing also sets the render scale that stretches that size back over
// the whole output.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, int access, int w, int h, SDL_ScaleMode scale_mode,
                         SDL_BlendMode blend, Uint32 format) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
  if (texture == nullptr) {
    throw HostError{"cannot create a " + std::to_string(w) + "x" + std::to_string(h) +
                    " texture: " + SDL_GetError()};
  }
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureScaleMode(texture, scale_mode);
  return texture;
}

Locked::Locked(SDL_Texture* texture) : texture_(texture) {
  void* p = nullptr;
  // A failed lock throws from the constructor, so the destructor does not run and never unlocks a
  // texture that was not locked.
  if (SDL_LockTexture(texture, nullptr, &p, &pitch) != 0) {
    throw HostError{std::string("cannot update the window's texture: ") + SDL_GetError()};
  }
  pixels = static_cast<std::uint8_t*>(p);
}

SDL_Texture* SizedTexture::At(SDL_Renderer* renderer, int w, int h) {
  // Only the size is compared, so the texture must be destroyed or forgotten before another
  // renderer is passed in.
  if (texture_ != nullptr && w_ == w && h_ == h) return texture_;
  Destroy();
  // If this throws, texture_ is already null, so the old w_ and h_ cannot pass for a match at the
  // next call.
  texture_ = MakeTexture(renderer, access_, w, h, scale_mode_, blend_, format_);
  w_ = w;
  h_ = h;
  return texture_;
}

void SizedTexture::Destroy() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

TextureLimits::TextureLimits(SDL_Renderer* renderer) {
  // Zeroed first, so that a query that fills nothing in ends at the fallback sizes below.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  // A renderer that states no limit (the software one) gets a generous one.
  w = info.max_texture_width > 0 ? info.max_texture_width : 16384;
  h = info.max_texture_height > 0 ? info.max_texture_height : 16384;
}

std::pair<int, int> TextureLimits::Fit(int out_w, int out_h) const {
  if (out_w <= w && out_h <= h) return {out_w, out_h};
  // The tighter side sets one factor for both, which keeps the shape: 16384x4096 under limits of
  // 8192 gives 0.5, so 8192x2048.
  const double f = std::min(static_cast<double>(w) / out_w, static_cast<double>(h) / out_h);
  // Truncation can take a very thin side to 0, which no texture may have, hence the lower bound of
  // 1.
  return {std::clamp(static_cast<int>(out_w * f), 1, w),
          std::clamp(static_cast<int>(out_h * f), 1, h)};
}

std::pair<int, int> DrawnSize(SDL_Renderer* renderer, const TextureLimits& limits) {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
  return limits.Fit(out_w, out_h);
}

std::pair<int, int> BeginDrawing(SDL_Renderer* renderer, const TextureLimits& limits) {
  // With a texture as target, SDL would report that texture's size as the output, so the target is
  // put back first.
  SDL_SetRenderTarget(renderer, nullptr);
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
  const auto [w, h] = limits.Fit(out_w, out_h);
  // An output 16384 wide drawn at 8192 gets a scale of 2; the checks avoid dividing by a zero
  // size.
  SDL_RenderSetScale(renderer, w > 0 ? static_cast<float>(out_w) / static_cast<float>(w) : 1.0f,
                     h > 0 ? static_cast<float>(out_h) / static_cast<float>(h) : 1.0f);
  return {w, h};
}

player::Canvas ArgbCanvas(std::uint8_t* pixels, int pitch, int w, int h, bool layer) {
  player::Canvas canvas;
  canvas.pixels = pixels;
  canvas.width = w;
  canvas.height = h;
  canvas.stride = pitch;
  canvas.r = 2;
  canvas.g = 1;
  canvas.b = 0;
  canvas.a = 3;
  canvas.layer = layer;
  return canvas;
}

}  // namespace host
