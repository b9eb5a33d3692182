/*
 * Paints fills, pictures and text through GDI, turning logical rectangles into device pixels just
 * before each call. A picture first becomes a premultiplied DIB: at 96 dpi it is cached on the
 * picture itself, at another scale it is built from an enlarged copy for that draw. Fonts and the
 * memory DC are made when first needed and live as long as the painter, so whatever is selected
 * into a DC is put back before its owner deletes it.
 */
#include "win32/gdi_painter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "win32/smooth_scale.h"
#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {

namespace {

// A picture without alpha gets a top byte of 255, or AlphaBlend could treat it as see-through.
// Otherwise each channel is scaled with rounding: 0x80FF0000 has alpha 128, red becomes (255 * 128
// + 127) / 255 = 128, and the result is 0x80800000.
uint32_t Premultiplied(uint32_t pixel, bool has_alpha) {
  if (!has_alpha) return pixel | 0xFF000000u;
  const uint32_t alpha = pixel >> 24;
  if (alpha == 0xFF) return pixel;
  const auto scale = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
  return (alpha << 24) | (scale((pixel >> 16) & 0xFF) << 16) | (scale((pixel >> 8) & 0xFF) << 8) |
         scale(pixel & 0xFF);
}

UINT AlignmentFlags(TextAlign align) {
  switch (align) {
    case TextAlign::kCentre:
      return DT_CENTER;
    case TextAlign::kRight:
      return DT_RIGHT;
    case TextAlign::kLeft:
      break;
  }
  return DT_LEFT;
}

// A picture's premultiplied DIB section, with what it was made from. The section is freed with
// it, when the picture goes or is given another form.
class CachedDib final : public DrawnForm {
 public:
  explicit CachedDib(const Bitmap& picture)
      : dib_(picture, {0, 0, picture.width, picture.height}),
        pixels_(picture.pixels.data()),
        width_(picture.width),
        height_(picture.height),
        has_alpha_(picture.has_alpha) {}

  const PremultipliedDib& dib() const { return dib_; }
  // Pixels given as a new vector, a new size or a changed alpha need a DIB of their own.
  bool MadeFrom(const Bitmap& picture) const {
    // The vector is known by its buffer's address, so pixels rewritten in place still count as the
    // same picture and keep the old DIB.
    return picture.pixels.data() == pixels_ && picture.width == width_ &&
           picture.height == height_ && picture.has_alpha == has_alpha_;
  }

 private:
  PremultipliedDib dib_;
  // Kept for comparison and not read through, as the picture may have freed that buffer.
  const uint32_t* pixels_;
  int32_t width_;
  int32_t height_;
  bool has_alpha_;
};

// Made on the picture's first draw and kept with it, so a repaint premultiplies nothing.
const PremultipliedDib& DibOf(const Bitmap& picture) {
  // The cast gives null both for a picture not yet drawn and for a form of another type; either
  // way a new DIB is made and kept.
  const auto* cached = dynamic_cast<const CachedDib*>(picture.drawn_form.get());
  if (cached == nullptr || !cached->MadeFrom(picture)) {
    auto made = std::make_unique<const CachedDib>(picture);
    cached = made.get();
    picture.drawn_form.Keep(std::move(made));
  }
  return cached->dib();
}

}  // namespace

HBITMAP MakeTopDownDibSection(Size size, void** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.width;
  info.bmiHeader.biHeight = -size.height;  // top-down, as a picture's rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  *bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// A source wholly off the picture comes out inverted: 30 to 40 on a picture 20 wide gives left 30
// and right 20. Callers must test for Empty before using it.
Rect ClampToPicture(const Bitmap& picture, const Rect& source) {
  return {std::max(source.left, 0), std::max(source.top, 0), std::min(source.right, picture.width),
          std::min(source.bottom, picture.height)};
}

PremultipliedDib::PremultipliedDib(const Bitmap& picture, const Rect& source) {
  const Rect inside = ClampToPicture(picture, source);
  // The pixel count is checked against width times height because the loop below trusts the
  // picture's size, and a short vector would be read past its end.
  if (picture.empty() || inside.Empty() ||
      picture.pixels.size() <
          static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    return;
  }
  void* bits = nullptr;
  bitmap_ = MakeTopDownDibSection({inside.Width(), inside.Height()}, &bits);
  if (bitmap_ == nullptr || bits == nullptr) return;
  auto* out = static_cast<uint32_t*>(bits);
  // Rows of 32-bit pixels need no padding in a DIB, so one running pointer fills the whole
  // section.
  for (int32_t y = inside.top; y < inside.bottom; ++y) {
    for (int32_t x = inside.left; x < inside.right; ++x) {
      *out++ = Premultiplied(picture.At(x, y), picture.has_alpha);
    }
  }
  size_ = {inside.Width(), inside.Height()};
}

PremultipliedDib::~PremultipliedDib() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

namespace {

LOGFONTW GuiFace() {
  LOGFONTW face = {};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(face), &face);
  return face;
}

// The system gives its fonts for its own DPI.
HFONT MakeFontFor(LOGFONTW face, int dpi) {
  // A face 12 high on a 96 dpi system becomes 18 at 144. MulDiv keeps the sign, which tells GDI
  // whether the height is of the character or the cell.
  face.lfHeight = MulDiv(face.lfHeight, dpi, DpiScale::OfSystem().dpi());
  return CreateFontIndirectW(&face);
}

}  // namespace

HFONT MakeSystemFont(FontKind font, int dpi) {
  LOGFONTW face = {};
  switch (font) {
    case FontKind::kMenu: {
      NONCLIENTMETRICSW metrics = {};
      metrics.cbSize = sizeof(metrics);
      face = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)
                 ? metrics.lfMenuFont
                 : GuiFace();
      break;
    }
    case FontKind::kBoldGui:
      face = GuiFace();
      face.lfWeight = FW_BOLD;
      break;
    case FontKind::kDeviceDefault:
      GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(face), &face);
      break;
  }
  return MakeFontFor(face, dpi);
}

HFONT MakeControlFont(int dpi) { return MakeFontFor(GuiFace(), dpi); }

GdiPainter::GdiPainter(HDC dc, DpiScale scale) : dc_(dc), scale_(scale) {
  // Text is drawn without a filled box behind it, so what was painted before shows between the
  // letters.
  SetBkMode(dc_, TRANSPARENT);
}

GdiPainter::~GdiPainter() {
  if (picture_dc_ != nullptr) DeleteDC(picture_dc_);
  for (HFONT font : fonts_) {
    if (font != nullptr) DeleteObject(font);
  }
}

void GdiPainter::Fill(const Rect& rect, Colour colour) {
  if (rect.Empty()) return;
  const Rect device = scale_.ToDevice(rect);
  const RECT area = {device.left, device.top, device.right, device.bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc_, &area, brush);
  DeleteObject(brush);
}

// Stretched pixels are repeated, not blended: a one-pixel strip of a frame stays one colour. Only
// the enlargement by the scale is smooth.
void GdiPainter::DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& target) {
  if (source.Empty() || target.Empty()) return;
  // Where the source reaches past the picture, the target shrinks in proportion.
  const Rect inside = ClampToPicture(bitmap, source);
  if (inside.Empty()) return;
  // At 96 dpi the picture's kept DIB serves; at another scale the part is enlarged smoothly for
  // this draw, since a kept enlargement would be one for each part and scale.
  const bool scaled = scale_ != DpiScale();
  // Declared out here because the reference below points into it until the draw ends.
  std::optional<PremultipliedDib> enlarged_part;
  Rect from = inside;
  if (scaled) {
    const Bitmap enlarged =
        SmoothlyScaled(bitmap, inside, scale_.ToDevice(Size{inside.Width(), inside.Height()}));
    from = Rect{0, 0, enlarged.width, enlarged.height};
    enlarged_part.emplace(enlarged, from);
  }
  const PremultipliedDib& picture = scaled ? *enlarged_part : DibOf(bitmap);
  if (picture.empty()) return;
  // Maps a source position to the target in proportion. With a source of 0 to 20, a target of 0 to
  // 40 and a picture 10 wide, the right edge lands at 10 * 40 / 20 = 20, so half the target is
  // drawn.
  const auto map_x = [&](int32_t x) {
    return target.left + MulDiv(x - source.left, target.Width(), source.Width());
  };
  const auto map_y = [&](int32_t y) {
    return target.top + MulDiv(y - source.top, target.Height(), source.Height());
  };
  const Rect drawn = scale_.ToDevice(
      Rect{map_x(inside.left), map_y(inside.top), map_x(inside.right), map_y(inside.bottom)});
  if (drawn.Empty()) return;
  if (picture_dc_ == nullptr) picture_dc_ = CreateCompatibleDC(dc_);
  if (picture_dc_ == nullptr) return;
  HGDIOBJ previous = SelectObject(picture_dc_, picture.bitmap());
  SetStretchBltMode(dc_, COLORONCOLOR);
  // The constant alpha of 255 leaves the blend to each pixel's own alpha, whose colours must
  // already be premultiplied.
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc_, drawn.left, drawn.top, drawn.Width(), drawn.Height(), picture_dc_, from.left,
             from.top, from.Width(), from.Height(), blend);
  // GDI does not delete a bitmap that is still selected, and an enlarged part is deleted on
  // return.
  SelectObject(picture_dc_, previous);
}

// The kind's numeric value is the index, so fonts_ must have a place for each FontKind. A font
// that could not be made stays null and is tried again next time.
HFONT GdiPainter::FontFor(FontKind font) {
  HFONT& made = fonts_[static_cast<size_t>(font)];
  if (made == nullptr) made = MakeSystemFont(font, scale_.dpi());
  return made;
}

void GdiPainter::DrawString(std::string_view text, const Rect& rect, Colour colour, FontKind font,
                            TextAlign align) {
  if (rect.Empty() || text.empty()) return;
  std::wstring wide = WidenForDisplay(text);
  const Rect device = scale_.ToDevice(rect);
  RECT area = {device.left, device.top, device.right, device.bottom};
  HGDIOBJ previous = SelectObject(dc_, FontFor(font));
  SetTextColor(dc_, colour);
  // DT_NOPREFIX draws an ampersand as itself; DT_VCENTER works only together with DT_SINGLELINE.
  DrawTextW(dc_, wide.data(), static_cast<int>(wide.size()), &area,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | AlignmentFlags(align));
  SelectObject(dc_, previous);
}

}  // namespace launcher::platform::win32_backend
