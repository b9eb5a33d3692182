/*
 * Paints one exposure in two layers, a base that replaces what was there and then the window's own
 * drawing through OnPaint, and supplies fixed colours for the controls.
 */
#include "linux/window_painting.h"

#include "linux/cairo_painter.h"

namespace launcher::platform::linux_backend {

void PaintWindowContent(cairo_t* cairo, cairo_surface_t* skin, WindowKind kind,
                        WindowEvents& events, const Rect& clip) {
  cairo_save(cairo);
  cairo_rectangle(cairo, clip.left, clip.top, clip.Width(), clip.Height());
  cairo_clip(cairo);
  cairo_save(cairo);
  // SOURCE replaces the destination pixels, alpha included; with the default OVER, painting the
  // transparent colour below would change nothing.
  cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
  if (skin != nullptr) {
    cairo_set_source_surface(cairo, skin, 0, 0);
  } else if (kind == WindowKind::kSkinned) {
    cairo_set_source_rgba(cairo, 0, 0, 0, 0);
  } else {
    cairo_set_source_rgb(cairo, 0, 0, 0);
  }
  cairo_paint(cairo);
  // Drops the SOURCE operator but keeps the clip, so OnPaint blends over the base and stays inside
  // the exposed area.
  cairo_restore(cairo);
  CairoPainter painter(cairo);
  events.OnPaint(painter, clip);
  cairo_restore(cairo);
}

// Windows' default scheme, so that a skin looks the same on both systems.
Colour LinuxSystemColour(SystemColour colour) {
  switch (colour) {
    case SystemColour::kButtonFace:
      return MakeColour(240, 240, 240);
    case SystemColour::kButtonText:
      return MakeColour(0, 0, 0);
    case SystemColour::kButtonHighlight:
      return MakeColour(255, 255, 255);
    case SystemColour::kGrayText:
      return MakeColour(109, 109, 109);
  }
  return MakeColour(0, 0, 0);
}

}  // namespace launcher::platform::linux_backend
