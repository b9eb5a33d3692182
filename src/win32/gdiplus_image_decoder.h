#pragma once

#include "platform/images.h"

namespace launcher::platform::win32_backend {

// Pictures decoded by GDI+ from memory; needs a live GdiplusSession.
class GdiplusImageDecoder : public ImageDecoder {
 public:
  // A side longer than this is refused; for a PNG before GDI+ takes any pixel memory.
  static constexpr uint32_t kMaxSide = 16384;
  std::optional<Bitmap> Decode(std::span<const uint8_t> bytes) override;
};

}  // namespace launcher::platform::win32_backend
