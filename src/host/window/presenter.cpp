// What every way of drawing shares: the uploaded picture, where it goes, and the picture drawn by
// the processor (the software ways' frames and every way's screenshot).
#include "host/window/presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

#include "host/window/cpu_presenter.h"
#include "host/window/gpu_presenter.h"
#include "host/window/renderer_textures.h"
#include "player/black_margins.h"
#include "player/overlay.h"

namespace host {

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

std::unique_ptr<Presenter> MakePresenter(SDL_Renderer* renderer, bool square_pixels,
                                         bool scale_on_cpu, std::uint32_t output_format) {
  if (scale_on_cpu) return std::make_unique<CpuPresenter>(renderer, square_pixels, output_format);
  return std::make_unique<GpuPresenter>(renderer, square_pixels);
}

std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window, bool square_pixels) {
  return std::make_unique<SurfacePresenter>(window, square_pixels);
}

bool Presenter::Upload(const vga::Frame& frame, int blinking_entry) {
  const std::array<player::Rgba, 256> shown =
      player::ShownColours(frame.dac.data(), blinking_entry);
  std::array<std::uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | Uint32{shown[i].r} << 16 | Uint32{shown[i].g} << 8 | shown[i].b;
  const bool graphics = frame.mode == vga::kModeGraphics;
  const int w = graphics ? vga::kScreenWidth : vga::kTextWidth;
  const int h = graphics ? vga::kScreenHeight : vga::kTextHeight;
  const std::size_t size = static_cast<std::size_t>(w) * h;
  bool changed = !uploaded_ || w != current_w_ || h != current_h_ || colours != colours_;
  colours_ = colours;
  if (graphics) {
    if (changed || std::memcmp(frame_indices_.data(), frame.pixels.data(), size) != 0) {
      changed = true;
      frame_indices_.resize(size);
      std::memcpy(frame_indices_.data(), frame.pixels.data(), size);
    }
  } else {
    text_indices_.resize(size);
    vga::RenderText(frame, text_indices_.data());
    changed = changed || text_indices_ != frame_indices_;
    std::swap(text_indices_, frame_indices_);
  }
  indices_ = frame_indices_.data();
  current_w_ = w;
  current_h_ = h;
  uploaded_ = true;
  Uploaded(frame.mode);
  return changed;
}

void Presenter::Place(int out_w, int out_h) {
  rect_ = uploaded_ ? player::PictureRect(out_w, out_h, current_w_, current_h_, square_pixels_,
                                          look_.whole_multiples, panels_)
                    : PixelRect{};
}

std::vector<std::uint8_t> Presenter::Capture(const OverlayPainter& overlay, int& width,
                                             int& height) {
  std::tie(width, height) = OutputSize();
  if (!uploaded_ || width <= 0 || height <= 0) return {};
  Place(width, height);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height);
  Compose(reinterpret_cast<std::uint8_t*>(argb.data()), width * 4, width, height, overlay);
  std::vector<std::uint8_t> rgb(argb.size() * 3);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(argb[i] >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(argb[i]);
  }
  return rgb;
}

void Presenter::Compose(std::uint8_t* pixels, int pitch, int out_w, int out_h,
                        const OverlayPainter& overlay) {
  player::Canvas canvas = ArgbCanvas(pixels, pitch, out_w, out_h, false);
  // The black around the picture cleared where the overlay draws, just before it does, and the
  // rest after it.
  margins_.Reset(canvas, rect_);
  if (rect_.w > 0) {
    if (!scaler_ || scaler_->source_w() != current_w_ || scaler_->source_h() != current_h_ ||
        scaler_->w() != rect_.w || scaler_->h() != rect_.h || scaled_look_ != look_) {
      scaler_ = std::make_unique<SharpScaler>(current_w_, current_h_, rect_.w, rect_.h,
                                              player::RowLevels(look_, current_h_, rect_.h));
      scaled_look_ = look_;
    }
    scaler_->Scale(indices_, colours_.data(), pixels + rect_.y * pitch + 4 * rect_.x, pitch);
  }
  if (overlay) {
    canvas.margins = &margins_;
    overlay(canvas, rect_);
  }
  margins_.Finish();
}

}  // namespace host
