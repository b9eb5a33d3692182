/*
 * Paints fills, picture parts and single lines of text on a cairo context it borrows. Pictures and
 * text set a clip, and pictures a transform too, so both work between cairo_save and cairo_restore
 * and leave no trace for the next call. Each fill or text sets its own colour first.
 */
#include "linux/cairo_painter.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include "linux/cairo_bitmap.h"
#include "linux/gtk_support.h"

namespace launcher::platform::linux_backend {

// Red sits in the lowest byte here, so 0x0000FF is red; Bitmap pixels keep red in bits 16 to 23.
void CairoPainter::SetColour(Colour colour) {
  cairo_set_source_rgb(cairo_, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       ((colour >> 16) & 0xFF) / 255.0);
}

void CairoPainter::Fill(const Rect& rect, Colour colour) {
  if (rect.Empty()) return;
  SetColour(colour);
  cairo_rectangle(cairo_, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_fill(cairo_);
}

void CairoPainter::DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& target) {
  if (source.Empty() || target.Empty()) return;
  const CairoSurface part = SurfaceFromBitmap(bitmap, source);
  if (!part) return;
  const Rect inside = ClampToBitmap(bitmap, source);
  // The scale comes from the unclamped source, so a part cut at the picture's edge keeps its size
  // and place.
  const double scale_x = static_cast<double>(target.Width()) / source.Width();
  const double scale_y = static_cast<double>(target.Height()) / source.Height();
  cairo_save(cairo_);
  cairo_rectangle(cairo_, target.left, target.top, target.Width(), target.Height());
  cairo_clip(cairo_);
  cairo_translate(cairo_, target.left, target.top);
  cairo_scale(cairo_, scale_x, scale_y);
  // The surface holds only the clamped part, so it is shifted by what was cut: a source starting
  // at -5 puts it 5 source pixels in, 10 on the target at double scale.
  cairo_set_source_surface(cairo_, part.get(), inside.left - source.left, inside.top - source.top);
  // The context owns this pattern, and setting the source replaces it, so it is fetched afterwards
  // and not freed.
  cairo_pattern_t* pattern = cairo_get_source(cairo_);
  // Stretched pixels are repeated, not blended: a one-pixel strip of a frame stays one colour.
  // A picture at its own size is scaled only by the display's scale, and smoothly; its edge
  // pixels go on past its edge rather than fading into nothing there.
  const bool stretched = target.Width() != source.Width() || target.Height() != source.Height();
  cairo_pattern_set_filter(pattern, stretched ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  // Padding needs a source wholly inside the picture; otherwise edge pixels would smear over the
  // target area that the picture does not cover.
  if (!stretched && inside == source) cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_paint(cairo_);
  cairo_restore(cairo_);
}

void CairoPainter::DrawString(std::string_view text, const Rect& rect, Colour colour, FontKind font,
                              TextAlign align) {
  if (rect.Empty() || text.empty()) return;
  PangoLayout* layout = pango_cairo_create_layout(cairo_);
  PangoFontDescription* description = NewSystemFont(font);
  pango_layout_set_font_description(layout, description);
  // The layout keeps its own copy of the description.
  pango_font_description_free(description);
  // Line breaks in the text do not start a new line.
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  const std::string valid = ValidUtf8(text);
  pango_layout_set_text(layout, valid.c_str(), static_cast<int>(valid.size()));
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  int x = rect.left;
  // Text wider than the rectangle gives a negative offset: 140 in 100 starts 20 to the left, and
  // the clip cuts both ends.
  if (align == TextAlign::kCentre) x += (rect.Width() - width) / 2;
  if (align == TextAlign::kRight) x = rect.right - width;
  const int y = rect.top + (rect.Height() - height) / 2;
  cairo_save(cairo_);
  cairo_rectangle(cairo_, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_clip(cairo_);
  SetColour(colour);
  cairo_move_to(cairo_, x, y);
  pango_cairo_show_layout(cairo_, layout);
  cairo_restore(cairo_);
  g_object_unref(layout);
}

}  // namespace launcher::platform::linux_backend
