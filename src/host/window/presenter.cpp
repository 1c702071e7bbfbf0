// Frames into an SDL renderer, letterboxed and sharply scaled, with the overlay over them.
#include "host/window/presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "host/error/host_error.h"
#include "player/overlay.h"
#include "player/picture_rect.h"

namespace host {
namespace {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

int ceil_div(int a, int b) {
  return (a + b - 1) / b;
}

SDL_Texture* make_texture(SDL_Renderer* renderer, int access, int w, int h,
                          SDL_ScaleMode scale_mode, SDL_BlendMode blend = SDL_BLENDMODE_NONE,
                          Uint32 format = kTextureFormat) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
  if (texture == nullptr) {
    throw HostError{"cannot create a " + std::to_string(w) + "x" + std::to_string(h) +
                    " texture: " + SDL_GetError()};
  }
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureScaleMode(texture, scale_mode);
  return texture;
}

struct Locked {
  Locked(SDL_Texture* texture) : texture_(texture) {
    void* p = nullptr;
    if (SDL_LockTexture(texture, nullptr, &p, &pitch) != 0) {
      throw HostError{std::string("cannot update the window's texture: ") + SDL_GetError()};
    }
    pixels = static_cast<std::uint8_t*>(p);
  }
  ~Locked() { SDL_UnlockTexture(texture_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  std::uint8_t* pixels = nullptr;
  int pitch = 0;

 private:
  SDL_Texture* texture_;
};

// ARGB8888 as stored on a little-endian machine: blue, green, red, alpha.
player::Canvas canvas_of(std::uint8_t* pixels, int pitch, int w, int h, bool layer) {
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

}  // namespace

bool DrawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(get_string(0x1F01));  // GL_RENDERER
  if (name == nullptr) return false;
  const std::string renderer_name = name;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (renderer_name.find(soft) != std::string::npos) return true;
  }
  return false;
}

Presenter::Presenter(SDL_Renderer* renderer, bool square_pixels, bool scale_on_cpu,
                     std::uint32_t output_format)
    : renderer_(renderer),
      square_pixels_(square_pixels),
      scale_on_cpu_(scale_on_cpu),
      output_format_(output_format == SDL_PIXELFORMAT_RGB888 ? output_format : kTextureFormat) {
  read_texture_limits();
}

Presenter::Presenter(SDL_Window* window, bool square_pixels)
    : window_(window),
      square_pixels_(square_pixels),
      scale_on_cpu_(true),
      output_format_(kTextureFormat) {}

Presenter::~Presenter() {
  for (SDL_Texture* texture : {graphics_, text_, scaled_, layer_, output_}) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  if (owned_renderer_ != nullptr) SDL_DestroyRenderer(owned_renderer_);
}

void Presenter::Forget() {
  graphics_ = text_ = current_ = scaled_ = layer_ = output_ = nullptr;
  renderer_ = owned_renderer_ = nullptr;
  window_ = nullptr;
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

SDL_Texture* Presenter::target_for(SDL_Texture*& texture, int& tw, int& th, int w, int h,
                                   int access, bool linear) {
  if (texture != nullptr && tw == w && th == h) return texture;
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
  const bool layer = &texture == &layer_;
  texture =
      make_texture(renderer_, access, w, h, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest,
                   layer ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE,
                   &texture == &output_ ? output_format_ : kTextureFormat);
  tw = w;
  th = h;
  return texture;
}

void Presenter::Upload(const vga::Frame& frame, int blinking_entry) {
  const std::array<player::Rgba, 256> shown =
      player::ShownColours(frame.dac.data(), blinking_entry);
  for (int i = 0; i < 256; ++i)
    colours_[i] = 0xFF000000u | Uint32{shown[i].r} << 16 | Uint32{shown[i].g} << 8 | shown[i].b;
  const bool graphics = frame.mode == vga::kModeGraphics;
  const int w = graphics ? vga::kScreenWidth : vga::kTextWidth;
  const int h = graphics ? vga::kScreenHeight : vga::kTextHeight;
  frame_indices_.resize(static_cast<std::size_t>(w) * h);
  if (graphics) {
    std::memcpy(frame_indices_.data(), frame.pixels.data(), frame_indices_.size());
  } else {
    vga::RenderText(frame, frame_indices_.data());
  }
  indices_ = frame_indices_.data();
  current_w_ = w;
  current_h_ = h;
  uploaded_ = true;
  if (scale_on_cpu_) return;
  SDL_Texture* texture = stream_for(frame.mode);
  const Locked locked(texture);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(locked.pixels + y * locked.pitch);
    const std::uint8_t* source = indices_ + y * w;
    for (int x = 0; x < w; ++x)
      row[x] = colours_[source[x]];
  }
  current_ = texture;
}

void Presenter::Draw(const OverlayPainter& overlay) {
  if (window_ != nullptr) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
      draw_on_surface(surface, overlay);
      return;
    }
    // No surface for a window this large (X allows 32767 x 32767): a renderer scales a smaller
    // picture up to it instead; without one this frame is not drawn.
    if (!take_renderer()) return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const auto [w, h] = drawn_size(out_w, out_h);
  // The renderer scales what is drawn at w x h to the whole output.
  SDL_RenderSetScale(renderer_, w > 0 ? static_cast<float>(out_w) / static_cast<float>(w) : 1.0f,
                     h > 0 ? static_cast<float>(out_h) / static_cast<float>(h) : 1.0f);
  rect_ = uploaded_ ? player::PictureRect(w, h, current_w_, current_h_, square_pixels_,
                                          look_.whole_multiples)
                    : PixelRect{};
  if (scale_on_cpu_ && w > 0 && h > 0) {
    draw_on_cpu(w, h, overlay);
  } else {
    draw_on_gpu(w, h, overlay);
  }
}

void Presenter::draw_on_surface(SDL_Surface* surface, const OverlayPainter& overlay) {
  rect_ = uploaded_ ? player::PictureRect(surface->w, surface->h, current_w_, current_h_,
                                          square_pixels_, look_.whole_multiples)
                    : PixelRect{};
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  compose(static_cast<std::uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
          overlay);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

bool Presenter::take_renderer() {
  SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, 0);
  if (renderer == nullptr) return false;
  renderer_ = owned_renderer_ = renderer;
  window_ = nullptr;
  read_texture_limits();
  return true;
}

void Presenter::read_texture_limits() {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // A renderer that states no limit (the software one) gets a generous one.
  max_texture_w_ = info.max_texture_width > 0 ? info.max_texture_width : 16384;
  max_texture_h_ = info.max_texture_height > 0 ? info.max_texture_height : 16384;
}

// The output's shape at the largest size whose textures the renderer can hold.
std::pair<int, int> Presenter::drawn_size(int out_w, int out_h) const {
  if (out_w <= max_texture_w_ && out_h <= max_texture_h_) return {out_w, out_h};
  const double f = std::min(static_cast<double>(max_texture_w_) / out_w,
                            static_cast<double>(max_texture_h_) / out_h);
  return {std::clamp(static_cast<int>(out_w * f), 1, max_texture_w_),
          std::clamp(static_cast<int>(out_h * f), 1, max_texture_h_)};
}

void Presenter::draw_on_gpu(int out_w, int out_h, const OverlayPainter& overlay) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (current_ != nullptr && rect_.w > 0) {
    const SDL_Rect target{rect_.x, rect_.y, rect_.w, rect_.h};
    // Nearest-neighbour to the whole multiple at or above the target size, so that the linear
    // step only ever shrinks, by less than half: it blends at most one screen pixel at each
    // boundary between two of the picture's pixels, and none at all at an exact multiple.
    const int kx =
        std::max(1, std::min(ceil_div(rect_.w, current_w_), max_texture_w_ / current_w_));
    const int ky =
        std::max(1, std::min(ceil_div(rect_.h, current_h_), max_texture_h_ / current_h_));
    const bool exact = rect_.w == kx * current_w_ && rect_.h == ky * current_h_;
    if (exact || !SDL_RenderTargetSupported(renderer_)) {
      SDL_RenderCopy(renderer_, current_, nullptr, &target);
    } else {
      SDL_Texture* scaled = target_for(scaled_, scaled_w_, scaled_h_, kx * current_w_,
                                       ky * current_h_, SDL_TEXTUREACCESS_TARGET, true);
      SDL_SetRenderTarget(renderer_, scaled);
      SDL_RenderCopy(renderer_, current_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, scaled, nullptr, &target);
    }
    if (look_.scanlines) draw_scanlines_on_gpu();
  }
  if (!overlay || out_w <= 0 || out_h <= 0) return;
  SDL_Texture* layer =
      target_for(layer_, layer_w_, layer_h_, out_w, out_h, SDL_TEXTUREACCESS_STREAMING, false);
  {
    const Locked locked(layer);
    for (int y = 0; y < out_h; ++y)
      std::memset(locked.pixels + y * locked.pitch, 0, static_cast<std::size_t>(out_w) * 4);
    player::Canvas canvas = canvas_of(locked.pixels, locked.pitch, out_w, out_h, true);
    overlay(canvas, rect_);
  }
  SDL_RenderCopy(renderer_, layer, nullptr, nullptr);
}

// The darker rows as translucent black, one rectangle for each source row's run of them.
void Presenter::draw_scanlines_on_gpu() {
  const std::vector<bool> dark = SharpScaler::ScanlineRows(current_h_, rect_.h);
  std::vector<SDL_Rect> rows;
  for (int i = 0; i < rect_.h;) {
    if (!dark[static_cast<std::size_t>(i)]) {
      ++i;
      continue;
    }
    const int first = i;
    while (i < rect_.h && dark[static_cast<std::size_t>(i)])
      ++i;
    rows.push_back({rect_.x, rect_.y + first, rect_.w, i - first});
  }
  if (rows.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0,
                         static_cast<Uint8>(255 - (255 * SharpScaler::kScanlineLevel + 128) / 256));
  SDL_RenderFillRects(renderer_, rows.data(), static_cast<int>(rows.size()));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

std::vector<std::uint8_t> Presenter::Capture(const OverlayPainter& overlay, int& width,
                                             int& height) {
  std::tie(width, height) = OutputSize();
  if (!uploaded_ || width <= 0 || height <= 0) return {};
  rect_ = player::PictureRect(width, height, current_w_, current_h_, square_pixels_,
                              look_.whole_multiples);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height);
  compose(reinterpret_cast<std::uint8_t*>(argb.data()), width * 4, width, height, overlay);
  std::vector<std::uint8_t> rgb(argb.size() * 3);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(argb[i] >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(argb[i]);
  }
  return rgb;
}

std::pair<int, int> Presenter::OutputSize() const {
  int w = 0, h = 0;
  if (window_ != nullptr) {
    if (const SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
      w = surface->w;
      h = surface->h;
    }
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::tie(w, h) = drawn_size(w, h);
  }
  return {w, h};
}

void Presenter::Present() {
  if (window_ != nullptr) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_RenderPresent(renderer_);
  }
}

void Presenter::draw_on_cpu(int out_w, int out_h, const OverlayPainter& overlay) {
  SDL_Texture* output =
      target_for(output_, output_w_, output_h_, out_w, out_h, SDL_TEXTUREACCESS_STREAMING, false);
  {
    const Locked locked(output);
    compose(locked.pixels, locked.pitch, out_w, out_h, overlay);
  }
  SDL_RenderCopy(renderer_, output, nullptr, nullptr);
}

void Presenter::compose(std::uint8_t* pixels, int pitch, int out_w, int out_h,
                        const OverlayPainter& overlay) {
  {
    const auto clear = [&](int x, int y, int w, int h) {
      for (int row = y; row < y + h; ++row) {
        auto* p = reinterpret_cast<Uint32*>(pixels + row * pitch) + x;
        std::fill(p, p + w, 0xFF000000u);
      }
    };
    if (rect_.w > 0) {
      clear(0, 0, out_w, rect_.y);
      clear(0, rect_.y + rect_.h, out_w, out_h - rect_.y - rect_.h);
      clear(0, rect_.y, rect_.x, rect_.h);
      clear(rect_.x + rect_.w, rect_.y, out_w - rect_.x - rect_.w, rect_.h);
      if (!scaler_ || scaler_->source_w() != current_w_ || scaler_->source_h() != current_h_ ||
          scaler_->w() != rect_.w || scaler_->h() != rect_.h ||
          scaler_->scanlines() != look_.scanlines) {
        scaler_ = std::make_unique<SharpScaler>(current_w_, current_h_, rect_.w, rect_.h,
                                                look_.scanlines);
      }
      scaler_->Scale(indices_, colours_.data(), pixels + rect_.y * pitch + 4 * rect_.x, pitch);
    } else {
      clear(0, 0, out_w, out_h);
    }
    if (overlay) {
      player::Canvas canvas = canvas_of(pixels, pitch, out_w, out_h, false);
      overlay(canvas, rect_);
    }
  }
}

}  // namespace host
