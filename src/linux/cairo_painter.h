#pragma once

#include <cairo.h>

#include "platform/painter.h"

namespace launcher::platform::linux_backend {

// Paints with cairo onto a window's surface, in client coordinates. Text goes through Pango in
// the desktop's interface font, plain for kMenu and bold for kBoldGui.
class CairoPainter final : public Painter {
 public:
  explicit CairoPainter(cairo_t* cairo) : cairo_(cairo) {}

  void Fill(const Rect& rect, Colour colour) override;
  void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& target) override;
  void DrawString(std::string_view text, const Rect& rect, Colour colour, FontKind font,
                  TextAlign align) override;

 private:
  void SetColour(Colour colour);

  cairo_t* cairo_;
};

}  // namespace launcher::platform::linux_backend
