// Drawing a frame into an SDL window, letterboxed into its real output and crisp at any size:
// nearest-neighbour to a whole multiple, then one linear step to the exact size. One interface
// over the ways of drawing, as the window chose among them when it opened: with a graphics card
// (GpuPresenter: two textures, the overlay on its own blended layer), or in software by the
// processor in one pass (CpuPresenter: into a streaming texture of the renderer, or straight
// into the window's own surface), the overlay straight onto the picture. Every way draws the
// look: whole multiples move the rectangle, and the rows it shades (player::RowLevels) are darker.
// What is on the screen is drawn again by the processor for a screenshot (Capture), the same on
// every way.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/vga.h"
#include "host/frame/sharp_scaler.h"
#include "player/black_margins.h"
#include "player/canvas.h"
#include "player/look.h"
#include "player/picture_rect.h"

struct SDL_Renderer;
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
  virtual ~Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  // After the display has gone: lets go of SDL's textures and renderer without destroying them
  // (SDL still holds them), so that the destructor asks nothing of the display.
  virtual void Forget() = 0;

  // Takes the frame's picture (a text screen rendered to 720 x 400) through its colour table,
  // the marked entry lit while it blinks (-1 for none). False when it shows exactly what the
  // last upload showed: the same size, indices and colours, so that what is drawn is unchanged.
  bool Upload(const vga::Frame& frame, int blinking_entry = -1);
  // Clears the whole output to black and draws the last uploaded frame with the overlay over
  // it; then Present() shows it.
  virtual void Draw(const OverlayPainter& overlay = nullptr) = 0;
  virtual void Present() = 0;
  // Takes effect at the next Draw.
  void SetLook(player::Look look) { look_ = look; }
  // The panels the picture leaves room for (player::PictureRect); takes effect at the next Draw.
  void SetPanels(player::Panels panels) { panels_ = panels; }
  player::Look look() const { return look_; }
  // What Draw puts on the screen, drawn again by the processor at OutputSize(): 8-bit RGB,
  // three bytes a pixel, rows of width * 3 bytes. Empty before the first upload.
  std::vector<std::uint8_t> Capture(const OverlayPainter& overlay, int& width, int& height);
  // The size of what Draw draws into: the window's surface, or the renderer's output, reduced
  // to the largest of its shape that the renderer's textures can hold (the renderer scales it to
  // the whole output).
  virtual std::pair<int, int> OutputSize() const = 0;

  // The last uploaded picture as colour indices, and where the last Draw put it.
  const std::uint8_t* indices() const { return indices_; }
  int width() const { return current_w_; }
  int height() const { return current_h_; }
  PixelRect picture_rect() const { return rect_; }

 protected:
  explicit Presenter(bool square_pixels) : square_pixels_(square_pixels) {}
  // After an upload, with the picture's indices and colours in place: a way that keeps the
  // picture elsewhere (a texture) takes it there.
  virtual void Uploaded(std::uint8_t /*mode*/) {}
  // Where the picture goes in an output of out_w x out_h (nowhere before the first upload),
  // kept as picture_rect().
  void Place(int out_w, int out_h);
  // The whole output drawn by the processor into 32-bit pixels (0xAARRGGBB) of out_w x out_h:
  // black around the picture at picture_rect(), the overlay over it.
  void Compose(std::uint8_t* pixels, int pitch, int out_w, int out_h,
               const OverlayPainter& overlay);
  // Each pixel of the last uploaded picture in 0xAARRGGBB, by its colour index.
  const std::array<std::uint32_t, 256>& colours() const { return colours_; }

 private:
  bool square_pixels_;
  player::Look look_;
  player::Panels panels_;
  bool uploaded_ = false;
  int current_w_ = 0, current_h_ = 0;
  const std::uint8_t* indices_ = nullptr;
  std::vector<std::uint8_t> frame_indices_;
  std::vector<std::uint8_t> text_indices_;  // a text screen rendered, before it is compared
  std::array<std::uint32_t, 256> colours_{};
  PixelRect rect_;
  // The scaler for the current sizes and look.
  std::unique_ptr<SharpScaler> scaler_;
  player::Look scaled_look_;
  player::BlackMargins margins_;  // around the picture, cleared as Compose draws
};

// The way of drawing for a renderer: the processor's when scale_on_cpu (the renderer draws in
// software, into a window surface of output_format: the picture is built in that format when it
// is 32-bit XRGB, so that it is copied as it is), else the graphics card's.
std::unique_ptr<Presenter> MakePresenter(SDL_Renderer* renderer, bool square_pixels,
                                         bool scale_on_cpu = false,
                                         std::uint32_t output_format = 0);
// Straight into the window's own surface, no renderer at all: the processor scales, and the
// surface goes to the display as it is (X11's shared memory). The surface must be 32-bit XRGB
// or ARGB.
std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window, bool square_pixels);

}  // namespace host
