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

// Holds a picture's drawn form. A copy starts empty: its pixels are its own, and a form that
// outlived the pixels it was made from could meet a new buffer at their old address. A move
// takes the form along with the buffer it was made from.
class DrawnFormSlot {
 public:
  DrawnFormSlot() = default;
  DrawnFormSlot(const DrawnFormSlot&) {}
  DrawnFormSlot& operator=(const DrawnFormSlot&) {
    form_.reset();
    return *this;
  }
  DrawnFormSlot(DrawnFormSlot&&) noexcept = default;
  DrawnFormSlot& operator=(DrawnFormSlot&&) noexcept = default;
  ~DrawnFormSlot() = default;

  const DrawnForm* get() const { return form_.get(); }
  void Keep(std::unique_ptr<const DrawnForm> form) { form_ = std::move(form); }

 private:
  std::unique_ptr<const DrawnForm> form_;
};

// A decoded picture: 32 bits per pixel, rows top-down, each pixel 0xAARRGGBB (B, G, R, A in
// memory, the layout of a Windows DIB). Alpha is straight, never multiplied into the colours.
struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  bool has_alpha = false;
  std::vector<uint32_t> pixels;
  // Made by a painter on the first draw, on the user-interface thread, which alone draws. The
  // painter checks that it was made from these pixels (address, size, alpha), so pixels that
  // change after a draw come as a new vector or a new picture, never written in place.
  mutable DrawnFormSlot drawn_form{};

  bool empty() const { return width <= 0 || height <= 0; }
  uint32_t At(int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

}  // namespace launcher
