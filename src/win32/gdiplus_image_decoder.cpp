#include "win32/gdiplus_image_decoder.h"

// windows.h comes first: the other system headers build on it.
#include <windows.h>

#include <gdiplus.h>
#include <shlwapi.h>
#include <wrl/client.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/picture_limits.h"

namespace launcher::platform::win32_backend {

namespace {

// Copies the pixels as 32-bit ARGB, which GDI+ gives with straight alpha.
std::optional<Bitmap> CopyPixels(Gdiplus::Bitmap& image) {
  Bitmap bitmap;
  bitmap.width = static_cast<int32_t>(image.GetWidth());
  bitmap.height = static_cast<int32_t>(image.GetHeight());
  if (!PictureSizeFits({image.GetWidth(), image.GetHeight()})) return std::nullopt;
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
  // GDI+ cannot be given limits, so it sees only a PNG whose header fits the budget, and of
  // that only the chunks that make the pixels.
  const std::optional<PictureSize> size = PngHeaderSize(bytes);
  if (!size || !PictureSizeFits(*size)) return std::nullopt;
  const std::optional<std::vector<uint8_t>> pixel_chunks = PngPixelChunks(bytes);
  if (!pixel_chunks || pixel_chunks->size() > UINT_MAX) return std::nullopt;
  Microsoft::WRL::ComPtr<IStream> stream;
  stream.Attach(SHCreateMemStream(pixel_chunks->data(), static_cast<UINT>(pixel_chunks->size())));
  if (stream == nullptr) return std::nullopt;
  Gdiplus::Bitmap image(stream.Get(), FALSE);
  if (image.GetLastStatus() != Gdiplus::Ok) return std::nullopt;
  return CopyPixels(image);
}

}  // namespace launcher::platform::win32_backend
