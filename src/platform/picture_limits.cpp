#include "platform/picture_limits.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace launcher::platform {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the first chunk's length, which must be a header's 13 bytes, and its
// type, which must be IHDR.
constexpr size_t kHeaderLengthOffset = 8;
constexpr uint32_t kHeaderLength = 13;
constexpr size_t kHeaderTypeOffset = 12;
constexpr size_t kWidthOffset = 16;

uint32_t BigEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
         uint32_t{bytes[3]};
}

constexpr size_t kChunkFraming = 12;  // length, type, CRC

bool IsPixelChunk(std::span<const uint8_t> type) {
  static constexpr std::string_view kPixelChunks[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
  const std::string_view name(reinterpret_cast<const char*>(type.data()), type.size());
  return std::find(std::begin(kPixelChunks), std::end(kPixelChunks), name) !=
         std::end(kPixelChunks);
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
  // A header of another length is no header: its "size" would be bytes of whatever follows,
  // which a decoder given the chunks alone would read otherwise.
  if (!HasPngSignature(bytes) || bytes.size() < kWidthOffset + 8 ||
      BigEndian32(&bytes[kHeaderLengthOffset]) != kHeaderLength ||
      !std::equal(kHeaderType.begin(), kHeaderType.end(), bytes.begin() + kHeaderTypeOffset)) {
    return std::nullopt;
  }
  return PictureSize{BigEndian32(&bytes[kWidthOffset]), BigEndian32(&bytes[kWidthOffset + 4])};
}

std::optional<std::vector<uint8_t>> PngPixelChunks(std::span<const uint8_t> bytes) {
  if (!HasPngSignature(bytes)) return std::nullopt;
  std::vector<uint8_t> kept(bytes.begin(), bytes.begin() + kPngSignature.size());
  std::span<const uint8_t> rest = bytes.subspan(kPngSignature.size());
  while (!rest.empty()) {
    if (rest.size() < kChunkFraming) return std::nullopt;
    const uint32_t length = BigEndian32(rest.data());
    if (length > rest.size() - kChunkFraming) return std::nullopt;
    const std::span<const uint8_t> chunk = rest.first(kChunkFraming + length);
    if (IsPixelChunk(chunk.subspan(4, 4))) kept.insert(kept.end(), chunk.begin(), chunk.end());
    rest = rest.subspan(chunk.size());
  }
  return kept;
}

}  // namespace launcher::platform
