#include "platform/picture_limits.h"

#include <algorithm>
#include <array>

namespace launcher::platform {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the first chunk's length and its type, which must be IHDR.
constexpr size_t kHeaderTypeOffset = 12;
constexpr size_t kWidthOffset = 16;

uint32_t BigEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
         uint32_t{bytes[3]};
}

}  // namespace

bool PictureSizeFits(PictureSize size) {
  return size.width > 0 && size.height > 0 && size.width <= kMaxPictureSide &&
         size.height <= kMaxPictureSide && uint64_t{size.width} * size.height <= kMaxPicturePixels;
}

bool HasPngSignature(std::span<const uint8_t> bytes) {
  return bytes.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

std::optional<PictureSize> PngHeaderSize(std::span<const uint8_t> bytes) {
  static constexpr std::array<uint8_t, 4> kHeaderType = {'I', 'H', 'D', 'R'};
  if (!HasPngSignature(bytes) || bytes.size() < kWidthOffset + 8 ||
      !std::equal(kHeaderType.begin(), kHeaderType.end(), bytes.begin() + kHeaderTypeOffset)) {
    return std::nullopt;
  }
  return PictureSize{BigEndian32(&bytes[kWidthOffset]), BigEndian32(&bytes[kWidthOffset + 4])};
}

}  // namespace launcher::platform
