#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace launcher {

// What a backend made of a picture to draw it (a premultiplied DIB section on Windows), kept
// with the picture so that a repaint draws without making it again.
class DrawnForm {
 public:
  virtual ~DrawnForm() = default;
};

// A decoded picture: 32 bits per pixel, rows top-down, each pixel 0xAARRGGBB (B, G, R, A in
// memory, the layout of a Windows DIB). Alpha is straight, never multiplied into the colours.
struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  bool has_alpha = false;
  std::vector<uint32_t> pixels;
  // Made by a painter on the first draw. Copies share it, and a painter checks that it was made
  // from these very pixels before drawing with it; pixels are never changed in place once drawn.
  mutable std::shared_ptr<const DrawnForm> drawn_form{};

  bool empty() const { return width <= 0 || height <= 0; }
  uint32_t At(int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

}  // namespace launcher
