#pragma once

#include <string_view>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace launcher::platform {

enum class FontKind {
  kMenu,     // the system's menu font: skin button captions
  kBoldGui,  // the bold user-interface font: the game window's title
  // The font a drawing context holds before any is chosen into it: the GM chat button's width
  // is counted in it.
  kDeviceDefault,
};

enum class TextAlign { kLeft, kCentre, kRight };

// Draws into a window's client area, in client coordinates, clipped to what is being painted.
// Straight-alpha pictures are composed over what lies beneath.
class Painter {
 public:
  virtual ~Painter() = default;
  virtual void Fill(const Rect& rect, Colour colour) = 0;
  // Copies `source` of the picture onto `target`, stretched when the sizes differ.
  virtual void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& target) = 0;
  // One line of UTF-8 text, vertically centred in `rect`.
  virtual void DrawString(std::string_view text, const Rect& rect, Colour colour, FontKind font,
                          TextAlign align) = 0;
};

}  // namespace launcher::platform
