#pragma once

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace launcher::platform::win32_backend {

// `source` of the picture (clamped to it) at `size`, each pixel interpolated from its four
// nearest (bilinear), weighted by their alpha so that transparent pixels lend no colour to
// their neighbours' edges. Empty when nothing of the source lies on the picture.
Bitmap SmoothlyScaled(const Bitmap& picture, const Rect& source, Size size);

}  // namespace launcher::platform::win32_backend
