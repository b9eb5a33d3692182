#include "support/rgba_png.h"

#include <png.h>

#include <bit>
#include <stdexcept>

namespace launcher::testing {

std::vector<uint8_t> EncodeRgbaPng(int width, int height, std::span<const uint8_t> rgba) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("png size query failed");
  }
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("png write failed");
  }
  png.resize(size);
  return png;
}

std::vector<uint8_t> RgbaPng(int width, int height, const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> rgba;
  for (uint32_t pixel : pixels) {
    for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<uint8_t>(pixel >> shift));
  }
  return EncodeRgbaPng(width, height, rgba);
}

std::vector<uint8_t> SolidPng(int width, int height, uint32_t rgba) {
  const uint32_t argb = std::rotr(rgba, 8);
  return RgbaPng(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), argb));
}

}  // namespace launcher::testing
