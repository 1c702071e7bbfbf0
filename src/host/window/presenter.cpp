// Frames into an SDL renderer, letterboxed and sharply scaled.
#include "host/window/presenter.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "host/frame/frame_image.h"
#include "host/output/host_error.h"

namespace host {
namespace {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

int ceil_div(int a, int b) {
  return (a + b - 1) / b;
}

SDL_Texture* make_texture(SDL_Renderer* renderer, int access, int w, int h,
                          SDL_ScaleMode scale_mode) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, kTextureFormat, access, w, h);
  if (texture == nullptr) {
    throw HostError{"cannot create a " + std::to_string(w) + "x" + std::to_string(h) +
                    " texture: " + SDL_GetError()};
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, scale_mode);
  return texture;
}

}  // namespace

PixelRect PictureRect(int out_w, int out_h, int width, int height, bool square_pixels) {
  PixelRect rect;
  if (out_w <= 0 || out_h <= 0 || width <= 0 || height <= 0) return rect;
  const std::int64_t aw = square_pixels ? width : 4, ah = square_pixels ? height : 3;
  const std::int64_t ow = out_w, oh = out_h;
  if (ow * ah >= oh * aw) {
    rect.h = out_h;
    rect.w = static_cast<int>(std::clamp<std::int64_t>((2 * oh * aw + ah) / (2 * ah), 1, ow));
  } else {
    rect.w = out_w;
    rect.h = static_cast<int>(std::clamp<std::int64_t>((2 * ow * ah + aw) / (2 * aw), 1, oh));
  }
  rect.x = (out_w - rect.w) / 2;
  rect.y = (out_h - rect.h) / 2;
  return rect;
}

Presenter::Presenter(SDL_Renderer* renderer, bool square_pixels)
    : renderer_(renderer), square_pixels_(square_pixels) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // A renderer that states no limit (the software one) gets a generous one.
  max_texture_w_ = info.max_texture_width > 0 ? info.max_texture_width : 16384;
  max_texture_h_ = info.max_texture_height > 0 ? info.max_texture_height : 16384;
}

Presenter::~Presenter() {
  for (SDL_Texture* texture : {graphics_, text_, scaled_}) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
}

SDL_Texture* Presenter::stream_for(std::uint8_t mode) {
  SDL_Texture*& texture = mode == vga::kModeGraphics ? graphics_ : text_;
  if (texture == nullptr) {
    const bool graphics = mode == vga::kModeGraphics;
    texture = make_texture(renderer_, SDL_TEXTUREACCESS_STREAMING,
                           graphics ? vga::kScreenWidth : vga::kTextWidth,
                           graphics ? vga::kScreenHeight : vga::kTextHeight, SDL_ScaleModeNearest);
  }
  return texture;
}

SDL_Texture* Presenter::scaled_for(int w, int h) {
  if (scaled_ != nullptr && scaled_w_ == w && scaled_h_ == h) return scaled_;
  if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
  scaled_ = make_texture(renderer_, SDL_TEXTUREACCESS_TARGET, w, h, SDL_ScaleModeLinear);
  scaled_w_ = w;
  scaled_h_ = h;
  return scaled_;
}

void Presenter::Upload(const vga::Frame& frame) {
  Uint32 colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = 0xFF000000u | Uint32{Expand6To8(frame.dac[3 * i])} << 16 |
                 Uint32{Expand6To8(frame.dac[3 * i + 1])} << 8 | Expand6To8(frame.dac[3 * i + 2]);
  }
  const bool graphics = frame.mode == vga::kModeGraphics;
  const int w = graphics ? vga::kScreenWidth : vga::kTextWidth;
  const int h = graphics ? vga::kScreenHeight : vga::kTextHeight;
  const std::uint8_t* indices = frame.pixels.data();
  if (!graphics) {
    text_indices_.resize(static_cast<std::size_t>(w) * h);
    vga::RenderText(frame, text_indices_.data());
    indices = text_indices_.data();
  }
  SDL_Texture* texture = stream_for(frame.mode);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
    throw HostError{std::string("cannot update the window's texture: ") + SDL_GetError()};
  }
  for (int y = 0; y < h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    const std::uint8_t* source = indices + y * w;
    for (int x = 0; x < w; ++x)
      row[x] = colours[source[x]];
  }
  SDL_UnlockTexture(texture);
  current_ = texture;
  current_w_ = w;
  current_h_ = h;
}

void Presenter::Draw() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (current_ == nullptr) return;
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const PixelRect rect = PictureRect(out_w, out_h, current_w_, current_h_, square_pixels_);
  if (rect.w == 0) return;
  const SDL_Rect target{rect.x, rect.y, rect.w, rect.h};
  // Nearest-neighbour to the whole multiple at or above the target size, so that the linear
  // step only ever shrinks, by less than half: it blends at most one screen pixel at each
  // boundary between two of the picture's pixels, and none at all at an exact multiple.
  const int kx = std::max(1, std::min(ceil_div(rect.w, current_w_), max_texture_w_ / current_w_));
  const int ky = std::max(1, std::min(ceil_div(rect.h, current_h_), max_texture_h_ / current_h_));
  const bool exact = rect.w == kx * current_w_ && rect.h == ky * current_h_;
  if (exact || !SDL_RenderTargetSupported(renderer_)) {
    SDL_RenderCopy(renderer_, current_, nullptr, &target);
    return;
  }
  SDL_Texture* scaled = scaled_for(kx * current_w_, ky * current_h_);
  SDL_SetRenderTarget(renderer_, scaled);
  SDL_RenderCopy(renderer_, current_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, scaled, nullptr, &target);
}

}  // namespace host
