// Drawing a frame into an SDL renderer, letterboxed into the renderer's real output and crisp at
// any size: nearest-neighbour to a whole multiple, then one linear step to the exact size. With a
// graphics card the two steps are two textures; with a renderer that draws in software the
// processor does both in one pass (SharpScaler) into one streaming texture of the output's size,
// which is then copied pixel for pixel. The player's overlay goes over the picture last: on its
// own blended layer with a graphics card, straight onto the picture in software. The looks
// change only this: whole multiples move the rectangle, scanlines darken the lower half of each
// source row's screen rows (in the scaler's pass in software, as translucent black rows over the
// picture with a graphics card).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/vga.h"
#include "host/frame/sharp_scaler.h"
#include "player/canvas.h"
#include "player/picture_rect.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace host {

// Where the picture lies in the output: the player's letterbox rectangle (player::PictureRect).
using PixelRect = player::Rect;

// Whether a renderer draws in software: SDL's own, or OpenGL on Mesa's llvmpipe or softpipe
// (Xvfb, a VM, a remote desktop), which is far slower at the two-step scaling.
bool DrawsInSoftware(SDL_Renderer* renderer);

// Draws over the presented picture: the canvas covers the whole output, the rectangle is the
// picture's.
using OverlayPainter = std::function<void(player::Canvas&, const PixelRect&)>;

class Presenter {
 public:
  // scale_on_cpu: the renderer draws in software, into a window surface of output_format (the
  // picture is built in that format when it is 32-bit XRGB, so that it is copied as it is).
  Presenter(SDL_Renderer* renderer, bool square_pixels, bool scale_on_cpu = false,
            std::uint32_t output_format = 0);
  // Straight into the window's own surface, no renderer at all: the processor scales, and the
  // surface goes to the display as it is (X11's shared memory). The surface must be 32-bit XRGB
  // or ARGB.
  Presenter(SDL_Window* window, bool square_pixels);
  ~Presenter();
  // After the display has gone: lets go of SDL's textures and renderer without destroying them
  // (SDL still holds them), so that the destructor asks nothing of the display.
  void Forget();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Takes the frame's picture (a text screen rendered to 720 x 400) through its colour table,
  // the marked entry lit while it blinks (-1 for none).
  void Upload(const vga::Frame& frame, int blinking_entry = -1);
  // Clears the whole output to black and draws the last uploaded frame with the overlay over
  // it; then Present() shows it.
  void Draw(const OverlayPainter& overlay = nullptr);
  void Present();
  // Takes effect at the next Draw.
  void SetLook(player::Look look) { look_ = look; }
  player::Look look() const { return look_; }
  // What Draw puts on the screen, drawn again by the processor at OutputSize(): 8-bit RGB,
  // three bytes a pixel, rows of width * 3 bytes. Empty before the first upload.
  std::vector<std::uint8_t> Capture(const OverlayPainter& overlay, int& width, int& height);
  // The size of what Draw draws into: the window's surface, or the renderer's output, reduced
  // to the largest of its shape that the renderer's textures can hold (the renderer scales it to
  // the whole output). Where a window is too large for a surface of its own, the presenter draws
  // through a renderer of its own from then on.
  std::pair<int, int> OutputSize() const;

  // The last uploaded picture as colour indices, and where the last Draw put it.
  const std::uint8_t* indices() const { return indices_; }
  int width() const { return current_w_; }
  int height() const { return current_h_; }
  PixelRect picture_rect() const { return rect_; }
  bool scales_on_cpu() const { return scale_on_cpu_; }

 private:
  SDL_Texture* stream_for(std::uint8_t mode);
  SDL_Texture* target_for(SDL_Texture*& texture, int& tw, int& th, int w, int h, int access,
                          bool linear);
  void draw_on_surface(SDL_Surface* surface, const OverlayPainter& overlay);
  bool take_renderer();
  void read_texture_limits();
  std::pair<int, int> drawn_size(int out_w, int out_h) const;
  void draw_on_gpu(int out_w, int out_h, const OverlayPainter& overlay);
  void draw_scanlines_on_gpu();
  void draw_on_cpu(int out_w, int out_h, const OverlayPainter& overlay);
  void compose(std::uint8_t* pixels, int pitch, int out_w, int out_h,
               const OverlayPainter& overlay);

  SDL_Window* window_ = nullptr;  // when drawing into its surface
  SDL_Renderer* renderer_ = nullptr;
  SDL_Renderer* owned_renderer_ = nullptr;  // made here when the window's surface failed
  bool square_pixels_;
  player::Look look_;
  bool scale_on_cpu_;
  std::uint32_t output_format_;
  bool uploaded_ = false;
  int current_w_ = 0, current_h_ = 0;
  const std::uint8_t* indices_ = nullptr;
  std::array<std::uint32_t, 256> colours_{};
  PixelRect rect_;
  int max_texture_w_ = 0, max_texture_h_ = 0;

  // Graphics card: the picture's own texture, the whole multiple, the overlay's layer.
  SDL_Texture* graphics_ = nullptr;  // 320 x 200
  SDL_Texture* text_ = nullptr;      // 720 x 400
  SDL_Texture* current_ = nullptr;
  SDL_Texture* scaled_ = nullptr;
  int scaled_w_ = 0, scaled_h_ = 0;
  SDL_Texture* layer_ = nullptr;
  int layer_w_ = 0, layer_h_ = 0;

  // Processor: the indices, the scaler for the current sizes, the output-sized texture.
  std::vector<std::uint8_t> frame_indices_;
  std::unique_ptr<SharpScaler> scaler_;
  SDL_Texture* output_ = nullptr;
  int output_w_ = 0, output_h_ = 0;
};

}  // namespace host
