#pragma once

#include "platform/images.h"

namespace launcher::platform::win32_backend {

// PNG pictures decoded by GDI+ from memory, within the budget of picture_limits.h; needs a
// live GdiplusSession.
class GdiplusImageDecoder : public ImageDecoder {
 public:
  std::optional<Bitmap> Decode(std::span<const uint8_t> bytes) override;
};

}  // namespace launcher::platform::win32_backend
