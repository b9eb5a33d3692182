// Arbitrary bytes as a picture: the decoder and the header and chunk readers in front of it.
#include <cstddef>
#include <cstdint>

#include "linux/png_image_decoder.h"
#include "platform/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  launcher::platform::PngHeaderSize(bytes);
  launcher::platform::PngPixelChunks(bytes);
  launcher::platform::linux_backend::PngImageDecoder().Decode(bytes);
  return 0;
}
