#pragma once

#include <cstdint>

namespace launcher::platform {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are outside the rectangle, as in a Win32 RECT.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool Empty() const { return Width() <= 0 || Height() <= 0; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect Offset(int32_t dx, int32_t dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  static Rect FromSize(Point origin, Size size) {
    return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// One monitor of the desktop: its whole area and the part of it that panels and task bars
// leave to windows.
struct Monitor {
  Rect screen;
  Rect work_area;
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// A colour as 0x00BBGGRR, the form cg.txt writes in decimal.
using Colour = uint32_t;

inline constexpr Colour MakeColour(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
         (static_cast<Colour>(blue) << 16);
}

}  // namespace launcher::platform
