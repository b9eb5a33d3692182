/*
 * Gives tests a bitmap to draw on through GDI and read back. The constructor selects the bitmap
 * into a memory DC and sets bits_ last, so ok() is true only when every step worked; At() needs
 * that.
 */
#include "dib_canvas.h"

#include "win32/gdi_painter.h"

namespace launcher::testing {

DibCanvas::DibCanvas(platform::Size size) : size_(size), dc_(CreateCompatibleDC(nullptr)) {
  void* bits = nullptr;
  bitmap_ = platform::win32_backend::MakeTopDownDibSection(size, &bits);
  if (dc_ == nullptr || bitmap_ == nullptr) return;
  previous_ = SelectObject(dc_, bitmap_);
  bits_ = static_cast<const uint32_t*>(bits);
}

DibCanvas::~DibCanvas() {
  if (previous_ != nullptr) SelectObject(dc_, previous_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  if (dc_ != nullptr) DeleteDC(dc_);
}

uint32_t DibCanvas::At(int32_t x, int32_t y) const {
  GdiFlush();
  return bits_[static_cast<size_t>(y) * static_cast<size_t>(size_.width) + static_cast<size_t>(x)] &
         0x00FFFFFFu;
}

}  // namespace launcher::testing
