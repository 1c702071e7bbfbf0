// Drawing a frame into an SDL renderer: the indices through the frame's colour table into a
// 32-bit streaming texture, then letterboxed into the renderer's output, crisp at any size
// (nearest-neighbour to a whole multiple, then one linear step to the exact size).
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/vga.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace host {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// Where a picture of width x height pixels goes in an output of out_w x out_h: the largest
// rectangle of its shape, centred. The shape is 4:3, as a monitor of the time showed both
// 320 x 200 and 720 x 400, or the picture's own with square pixels.
PixelRect PictureRect(int out_w, int out_h, int width, int height, bool square_pixels);

class Presenter {
 public:
  Presenter(SDL_Renderer* renderer, bool square_pixels);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Converts the frame through its colour table into the texture of its mode.
  void Upload(const vga::Frame& frame);
  // Clears the whole output to black and draws the last uploaded frame; the caller presents.
  void Draw();

 private:
  SDL_Texture* stream_for(std::uint8_t mode);
  SDL_Texture* scaled_for(int w, int h);

  SDL_Renderer* renderer_;
  bool square_pixels_;
  SDL_Texture* graphics_ = nullptr;  // 320 x 200
  SDL_Texture* text_ = nullptr;      // 720 x 400
  SDL_Texture* current_ = nullptr;   // the one holding the last frame
  int current_w_ = 0, current_h_ = 0;
  SDL_Texture* scaled_ = nullptr;  // the whole-multiple step of the sharp scale
  int scaled_w_ = 0, scaled_h_ = 0;
  int max_texture_w_ = 0, max_texture_h_ = 0;
  std::vector<std::uint8_t> text_indices_;
};

}  // namespace host
