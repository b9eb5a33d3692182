#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/bitmap.h"

namespace launcher::platform {

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // Decodes a PNG into 32-bit straight-alpha pixels; nothing when the bytes are no picture.
  virtual std::optional<Bitmap> Decode(std::span<const uint8_t> bytes) = 0;
};

}  // namespace launcher::platform
