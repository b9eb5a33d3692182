#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace launcher::platform {

// What a skin picture may cost: a decoded picture takes four bytes a pixel, and no window
// shows more than a few million pixels. Both image decoders refuse more before they take any
// pixel memory; the publisher's check names the limit a picture breaks.
inline constexpr uint32_t kMaxPictureSide = 16384;
inline constexpr uint64_t kMaxPicturePixels = uint64_t{8192} * 8192;

struct PictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// Whether a picture of this size may be decoded: no side 0 or beyond kMaxPictureSide, and no
// more than kMaxPicturePixels in all.
bool PictureSizeFits(PictureSize size);

// The size a PNG's header (its first chunk) claims; nothing for bytes that do not begin as a
// PNG with a whole header.
std::optional<PictureSize> PngHeaderSize(std::span<const uint8_t> bytes);

// Whether the bytes begin with the PNG signature.
bool HasPngSignature(std::span<const uint8_t> bytes);

// The PNG with only the chunks that make its pixels (IHDR, PLTE, tRNS, IDAT, IEND), for a
// decoder that cannot be told to skip the rest; nothing when a chunk runs past the bytes, a
// lying length being what makes a decoder allocate for data that is not there.
std::optional<std::vector<uint8_t>> PngPixelChunks(std::span<const uint8_t> bytes);

}  // namespace launcher::platform
