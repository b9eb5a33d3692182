#pragma once

#include <windows.h>

#include <array>

#include "platform/painter.h"
#include "win32/dpi_scale.h"

namespace launcher::platform::win32_backend {

// A 32-bit DIB section holding a picture with its alpha multiplied into the colours, the form
// AlphaBlend and UpdateLayeredWindow take. Rows top-down.
class PremultipliedDib {
 public:
  // `source` of the picture, clamped to it; empty when nothing is left or GDI refuses.
  PremultipliedDib(const Bitmap& picture, const Rect& source);
  ~PremultipliedDib();
  PremultipliedDib(const PremultipliedDib&) = delete;
  PremultipliedDib& operator=(const PremultipliedDib&) = delete;

  bool empty() const { return bitmap_ == nullptr; }
  HBITMAP bitmap() const { return bitmap_; }
  Size size() const { return size_; }

 private:
  HBITMAP bitmap_ = nullptr;
  Size size_;
};

// A 32-bit DIB section of that size, rows top-down, and where its pixels are; null when GDI
// refuses.
HBITMAP MakeTopDownDibSection(Size size, void** bits);

// The part of `source` that lies on the picture.
Rect ClampToPicture(const Bitmap& picture, const Rect& source);

// Paints on a device context in logical client coordinates, drawn at `scale`: pictures through
// AlphaBlend (enlarged smoothly first where the scale enlarges them), text with the system's
// fonts made for the scale's DPI.
class GdiPainter final : public Painter {
 public:
  explicit GdiPainter(HDC dc, DpiScale scale = DpiScale());
  ~GdiPainter() override;
  GdiPainter(const GdiPainter&) = delete;
  GdiPainter& operator=(const GdiPainter&) = delete;

  void Fill(const Rect& rect, Colour colour) override;
  void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& target) override;
  void DrawString(std::string_view text, const Rect& rect, Colour colour, FontKind font,
                  TextAlign align) override;

 private:
  HFONT FontFor(FontKind font);

  HDC dc_;
  DpiScale scale_;
  HDC picture_dc_ = nullptr;      // made on the first picture
  std::array<HFONT, 3> fonts_{};  // made on first use, by FontKind
};

// The system's font of that kind, made for `dpi`; the caller deletes it.
HFONT MakeSystemFont(FontKind font, int dpi);
// The font of the system's controls (DEFAULT_GUI_FONT's face), made for `dpi`; the caller
// deletes it.
HFONT MakeControlFont(int dpi);

}  // namespace launcher::platform::win32_backend
