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

RgbaPicture ReadRgbaPng(const std::filesystem::path& path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    throw std::runtime_error("cannot read " + path.string());
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("cannot decode " + path.string());
  }
  RgbaPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    picture.pixels.push_back(uint32_t{rgba[i + 3]} << 24 | uint32_t{rgba[i]} << 16 |
                             uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
  }
  return picture;
}

}  // namespace launcher::testing
