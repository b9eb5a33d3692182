// Arbitrary bytes as a picture: the decoder and the header and chunk readers in front of it,
// and what they promise of each other.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz_require.h"
#include "linux/png_image_decoder.h"
#include "platform/picture_limits.h"

using launcher::platform::PictureSize;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::optional<PictureSize> header = launcher::platform::PngHeaderSize(bytes);
  // The chunks a decoder is given are a part of the bytes, and begin with the same header.
  if (const auto chunks = launcher::platform::PngPixelChunks(bytes)) {
    FUZZ_REQUIRE(chunks->size() <= size);
    const std::optional<PictureSize> kept = launcher::platform::PngHeaderSize(*chunks);
    FUZZ_REQUIRE(!header ||
                 (kept && kept->width == header->width && kept->height == header->height));
  }
  const auto picture = launcher::platform::linux_backend::PngImageDecoder().Decode(bytes);
  if (!picture) return 0;
  // A picture is what its header said, within the budget, with a pixel for each place.
  FUZZ_REQUIRE(header && picture->width >= 0 && picture->height >= 0);
  FUZZ_REQUIRE(static_cast<uint32_t>(picture->width) == header->width &&
               static_cast<uint32_t>(picture->height) == header->height);
  FUZZ_REQUIRE(launcher::platform::PictureSizeFits(*header));
  FUZZ_REQUIRE(picture->pixels.size() == uint64_t{header->width} * header->height);
  return 0;
}
