// What the ways of drawing through an SDL renderer share: its textures, made, locked and kept at
// a size, the largest size they can be, and the overlay's canvas over 32-bit pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <utility>

#include "player/canvas.h"

namespace host {

inline constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int access, int w, int h, SDL_ScaleMode scale_mode,
                         SDL_BlendMode blend = SDL_BLENDMODE_NONE, Uint32 format = kTextureFormat);

// A texture's pixels, locked for writing while this lives.
struct Locked {
  explicit Locked(SDL_Texture* texture);
  ~Locked() { SDL_UnlockTexture(texture_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  std::uint8_t* pixels = nullptr;
  int pitch = 0;

 private:
  SDL_Texture* texture_;
};

// A texture made again whenever it is asked for at another size; destroyed with this unless
// forgotten.
class SizedTexture {
 public:
  SizedTexture(int access, SDL_ScaleMode scale_mode, SDL_BlendMode blend = SDL_BLENDMODE_NONE,
               Uint32 format = kTextureFormat)
      : access_(access), scale_mode_(scale_mode), blend_(blend), format_(format) {}
  ~SizedTexture() { Destroy(); }
  SizedTexture(const SizedTexture&) = delete;
  SizedTexture& operator=(const SizedTexture&) = delete;
  SDL_Texture* At(SDL_Renderer* renderer, int w, int h);
  SDL_Texture* get() const { return texture_; }
  void Destroy();
  void Forget() { texture_ = nullptr; }

 private:
  int access_;
  SDL_ScaleMode scale_mode_;
  SDL_BlendMode blend_;
  Uint32 format_;
  SDL_Texture* texture_ = nullptr;
  int w_ = 0, h_ = 0;
};

// The largest textures a renderer holds.
struct TextureLimits {
  TextureLimits() = default;
  explicit TextureLimits(SDL_Renderer* renderer);
  // The output's shape at the largest size whose textures the renderer can hold.
  std::pair<int, int> Fit(int out_w, int out_h) const;
  int w = 0, h = 0;
};

// Draws from here into the renderer's output at the size the limits allow, which the renderer
// scales to the whole output; returns that size.
std::pair<int, int> BeginDrawing(SDL_Renderer* renderer, const TextureLimits& limits);
// The renderer's output at the size the limits allow.
std::pair<int, int> DrawnSize(SDL_Renderer* renderer, const TextureLimits& limits);

// A canvas over 32-bit pixels of ARGB8888 (stored as blue, green, red, alpha), the overlay's
// own layer or the picture itself.
player::Canvas ArgbCanvas(std::uint8_t* pixels, int pitch, int w, int h, bool layer);

}  // namespace host
