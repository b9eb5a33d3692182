#include "win32/gdiplus_image_decoder.h"

// windows.h comes first: the other system headers build on it.
#include <windows.h>

#include <gdiplus.h>
#include <shlwapi.h>
#include <wrl/client.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

namespace launcher::platform::win32_backend {

namespace {

bool SideFits(uint32_t side) { return side > 0 && side <= GdiplusImageDecoder::kMaxSide; }

uint32_t BigEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
         uint32_t{bytes[3]};
}

// A PNG names its size in its first chunk; one that claims too much is refused before GDI+
// sets out to decode it. Other formats are measured once GDI+ has read them.
bool PngHeaderFits(std::span<const uint8_t> bytes) {
  static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};
  constexpr size_t kWidthOffset = 16;  // signature, chunk length, "IHDR"
  if (bytes.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return true;
  }
  if (bytes.size() < kWidthOffset + 8) return false;
  return SideFits(BigEndian32(&bytes[kWidthOffset])) &&
         SideFits(BigEndian32(&bytes[kWidthOffset + 4]));
}

// Copies the pixels as 32-bit ARGB, which GDI+ gives with straight alpha.
std::optional<Bitmap> CopyPixels(Gdiplus::Bitmap& image) {
  Bitmap bitmap;
  bitmap.width = static_cast<int32_t>(image.GetWidth());
  bitmap.height = static_cast<int32_t>(image.GetHeight());
  if (!SideFits(static_cast<uint32_t>(bitmap.width)) ||
      !SideFits(static_cast<uint32_t>(bitmap.height))) {
    return std::nullopt;
  }
  bitmap.has_alpha = Gdiplus::IsAlphaPixelFormat(image.GetPixelFormat()) != FALSE;
  const Gdiplus::Rect area(0, 0, bitmap.width, bitmap.height);
  Gdiplus::BitmapData data{};
  if (image.LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
      Gdiplus::Ok) {
    return std::nullopt;
  }
  const auto row_pixels = static_cast<size_t>(bitmap.width);
  bitmap.pixels.resize(row_pixels * static_cast<size_t>(bitmap.height));
  const auto* rows = static_cast<const uint8_t*>(data.Scan0);
  for (int32_t y = 0; y < bitmap.height; ++y) {
    std::memcpy(&bitmap.pixels[static_cast<size_t>(y) * row_pixels],
                rows + static_cast<ptrdiff_t>(y) * data.Stride, row_pixels * sizeof(uint32_t));
  }
  image.UnlockBits(&data);
  return bitmap;
}

}  // namespace

std::optional<Bitmap> GdiplusImageDecoder::Decode(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > UINT_MAX || !PngHeaderFits(bytes)) return std::nullopt;
  Microsoft::WRL::ComPtr<IStream> stream;
  stream.Attach(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
  if (stream == nullptr) return std::nullopt;
  Gdiplus::Bitmap image(stream.Get(), FALSE);
  if (image.GetLastStatus() != Gdiplus::Ok) return std::nullopt;
  return CopyPixels(image);
}

}  // namespace launcher::platform::win32_backend
