#include "linux/png_image_decoder.h"

#include <png.h>

#include <bit>

#include "platform/picture_limits.h"

namespace launcher::platform::linux_backend {

namespace {

// Frees libpng's state whichever way decoding ends.
class PngImage {
 public:
  PngImage() { image_.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image* operator->() { return &image_; }
  png_image* get() { return &image_; }

 private:
  png_image image_{};
};

}  // namespace

std::optional<Bitmap> PngImageDecoder::Decode(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  PngImage image;
  if (png_image_begin_read_from_memory(image.get(), bytes.data(), bytes.size()) == 0) {
    return std::nullopt;
  }
  if (!PictureSizeFits({image->width, image->height})) return std::nullopt;
  Bitmap bitmap;
  bitmap.width = static_cast<int32_t>(image->width);
  bitmap.height = static_cast<int32_t>(image->height);
  bitmap.has_alpha = (image->format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Eight bits a channel with alpha is straight alpha in libpng's simplified API. The byte
  // order that makes each pixel the number 0xAARRGGBB depends on the machine.
  image->format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  bitmap.pixels.resize(static_cast<size_t>(image->width) * image->height);
  if (png_image_finish_read(image.get(), nullptr, bitmap.pixels.data(), 0, nullptr) == 0) {
    return std::nullopt;
  }
  return bitmap;
}

}  // namespace launcher::platform::linux_backend
