#pragma once

#include "platform/images.h"

namespace launcher::platform::linux_backend {

// libpng with limits: pictures beyond the budget of picture_limits.h are refused before any
// pixel memory is taken, and ancillary chunks the client does not use are skipped unread.
class PngImageDecoder : public ImageDecoder {
 public:
  std::optional<Bitmap> Decode(std::span<const uint8_t> bytes) override;
};

}  // namespace launcher::platform::linux_backend
