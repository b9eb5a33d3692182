#pragma once

#include <cstdint>
#include <vector>

namespace launcher {

// A decoded picture: 32 bits per pixel, rows top-down, each pixel 0xAARRGGBB (B, G, R, A in
// memory, the layout of a Windows DIB). Alpha is straight, never multiplied into the colours.
struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  bool has_alpha = false;
  std::vector<uint32_t> pixels;

  bool empty() const { return width <= 0 || height <= 0; }
  uint32_t At(int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

}  // namespace launcher
