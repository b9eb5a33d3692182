#pragma once

#include "platform/images.h"

namespace launcher::platform::linux_backend {

class PngImageDecoder : public ImageDecoder {
 public:
  // A side longer than this is refused before any pixel memory is taken.
  static constexpr uint32_t kMaxSide = 16384;
  std::optional<Bitmap> Decode(std::span<const uint8_t> bytes) override;
};

}  // namespace launcher::platform::linux_backend
