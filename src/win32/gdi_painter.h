#pragma once

#include <windows.h>

#include <array>

#include "platform/painter.h"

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

// Paints on a device context in client coordinates: pictures through AlphaBlend, text with
// the system's fonts.
class GdiPainter final : public Painter {
 public:
  explicit GdiPainter(HDC dc);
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
  HDC picture_dc_ = nullptr;      // made on the first picture
  std::array<HFONT, 3> fonts_{};  // made on first use, by FontKind
};

// The system's font of that kind; the caller deletes it.
HFONT MakeSystemFont(FontKind font);

}  // namespace launcher::platform::win32_backend
