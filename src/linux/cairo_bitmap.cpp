/*
 * Turns straight-alpha pictures into cairo objects: an image surface to paint from and a region of
 * the visible pixels. Both first check that the pixel vector covers width times height, because
 * pixels are then read by coordinate; a picture that fails gives a null surface or an empty
 * region.
 */
#include "linux/cairo_bitmap.h"

#include <algorithm>
#include <vector>

namespace launcher::platform::linux_backend {

namespace {

bool PixelsFillSize(const Bitmap& bitmap) {
  return !bitmap.empty() && bitmap.pixels.size() >= static_cast<size_t>(bitmap.width) *
                                                        static_cast<size_t>(bitmap.height);
}

// Without has_alpha the top byte is ignored, so a pixel counts as opaque whatever that byte holds.
uint32_t AlphaOf(const Bitmap& bitmap, uint32_t pixel) {
  return bitmap.has_alpha ? pixel >> 24 : 0xFF;
}

// Adding 127 rounds to the nearest value: channel 200 at alpha 127 gives 25527 / 255 = 100, where
// plain division gives 99. The result never exceeds alpha, as premultiplied pixels require.
uint32_t Premultiply(uint32_t channel, uint32_t alpha) { return (channel * alpha + 127) / 255; }

}  // namespace

// A rectangle beyond the picture comes back inverted: 120 to 150 on a width of 100 gives left 120,
// right 100. Test Empty() before using its size.
Rect ClampToBitmap(const Bitmap& bitmap, const Rect& rect) {
  return {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, bitmap.width),
          std::min(rect.bottom, bitmap.height)};
}

CairoSurface SurfaceFromBitmap(const Bitmap& bitmap, const Rect& source) {
  const Rect part = ClampToBitmap(bitmap, source);
  if (!PixelsFillSize(bitmap) || part.Empty()) return nullptr;
  CairoSurface surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.Width(), part.Height()));
  // On failure cairo returns an error surface, not null, so only the status tells.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = part.top; y < part.bottom; ++y) {
    // Rows lie stride bytes apart, which may be more than the width times four.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y - part.top) * stride);
    for (int x = part.left; x < part.right; ++x) {
      const uint32_t pixel = bitmap.At(x, y);
      const uint32_t alpha = AlphaOf(bitmap, pixel);
      row[x - part.left] = (alpha << 24) | (Premultiply((pixel >> 16) & 0xFF, alpha) << 16) |
                           (Premultiply((pixel >> 8) & 0xFF, alpha) << 8) |
                           Premultiply(pixel & 0xFF, alpha);
    }
  }
  // Pairs with the flush above: cairo must learn that its pixels were written directly.
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

// Each row becomes one-pixel-high runs: alphas 0, 5, 255, 0, 9 give a run of 2 at x = 1 and a run
// of 1 at x = 4.
CairoRegion OpaqueRegion(const Bitmap& bitmap) {
  std::vector<cairo_rectangle_int_t> runs;
  if (PixelsFillSize(bitmap)) {
    for (int y = 0; y < bitmap.height; ++y) {
      int x = 0;
      while (x < bitmap.width) {
        while (x < bitmap.width && AlphaOf(bitmap, bitmap.At(x, y)) == 0) ++x;
        const int start = x;
        while (x < bitmap.width && AlphaOf(bitmap, bitmap.At(x, y)) != 0) ++x;
        if (x > start) runs.push_back({start, y, x - start, 1});
      }
    }
  }
  return CairoRegion(cairo_region_create_rectangles(runs.data(), static_cast<int>(runs.size())));
}

}  // namespace launcher::platform::linux_backend
