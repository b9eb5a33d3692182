#pragma once

#include <cairo.h>

#include <memory>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace launcher::platform::linux_backend {

struct CairoSurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoRegionRelease {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;
using CairoRegion = std::unique_ptr<cairo_region_t, CairoRegionRelease>;

// The part of the picture inside `source` and inside the picture, premultiplied as cairo wants
// it; nothing when that part is empty or the picture's pixels do not fill its size.
CairoSurface SurfaceFromBitmap(const Bitmap& bitmap, const Rect& source);

// The pixels of the picture whose alpha is not 0 (all of them for a picture without alpha).
CairoRegion OpaqueRegion(const Bitmap& bitmap);

// The part of `rect` that lies inside the picture.
Rect ClampToBitmap(const Bitmap& bitmap, const Rect& rect);

}  // namespace launcher::platform::linux_backend
