/*
 * Makes and reads PNG pictures for tests in two ways. Real pixels go through libpng's simplified
 * API, with packed 32-bit values reordered to and from R, G, B, A bytes on the way. Bare headers
 * and blank pictures are put together chunk by chunk with zlib instead, so a huge size needs no
 * pixel buffer.
 */
#include "support/rgba_png.h"

#include <png.h>
#include <zlib.h>

#include <bit>
#include <stdexcept>
#include <string_view>

namespace launcher::testing {

// `rgba` must hold width * height * 4 bytes: libpng gets only the pointer, and the row stride of 0
// means rows without padding.
std::vector<uint8_t> EncodeRgbaPng(int width, int height, std::span<const uint8_t> rgba) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes nothing and only puts the size it needs into `size`.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("png size query failed");
  }
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("png write failed");
  }
  // The write sets `size` to the bytes it really used.
  png.resize(size);
  return png;
}

std::vector<uint8_t> RgbaPng(int width, int height, const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> rgba;
  for (uint32_t pixel : pixels) {
    // The shifts pick red, green, blue and then alpha: 0x80112233 becomes the bytes 11 22 33 80.
    for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<uint8_t>(pixel >> shift));
  }
  return EncodeRgbaPng(width, height, rgba);
}

std::vector<uint8_t> SolidPng(int width, int height, uint32_t rgba) {
  // Rotating by one byte moves alpha from the low end to the top: 0x11223380 becomes 0x80112233.
  const uint32_t argb = std::rotr(rgba, 8);
  return RgbaPng(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), argb));
}

RgbaPicture ReadRgbaPng(const std::filesystem::path& path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    throw std::runtime_error("cannot read " + path.string());
  }
  // Has to come after the begin call, which fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which depends on it. libpng then converts the file's pixels to this layout.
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

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Deflates `rows` rows of filter byte 0 and `row_bytes` zeros, one row at a time.
std::vector<uint8_t> DeflatedBlankRows(size_t row_bytes, uint32_t rows) {
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit");
  std::vector<uint8_t> row(row_bytes + 1, 0);
  std::vector<uint8_t> out;
  uint8_t buffer[16384];
  // The pass after the last row brings no input and only finishes the stream.
  for (uint32_t y = 0; y <= rows; ++y) {
    const bool last = y == rows;
    stream.next_in = row.data();
    stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
    int status = Z_OK;
    // A full output buffer may mean that more is pending, and the finishing pass has to go on
    // until Z_STREAM_END.
    do {
      stream.next_out = buffer;
      stream.avail_out = sizeof buffer;
      status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    } while (stream.avail_out == 0 || (last && status != Z_STREAM_END));
  }
  deflateEnd(&stream);
  return out;
}

}  // namespace

void AppendPngChunk(std::vector<uint8_t>& png, std::string_view type,
                    std::span<const uint8_t> data) {
  PutBigEndian(png, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so its start is noted after the
  // length is written.
  const size_t type_at = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  PutBigEndian(
      png, static_cast<uint32_t>(crc32(0, &png[type_at], static_cast<uInt>(png.size() - type_at))));
}

std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height, uint8_t bit_depth,
                               uint8_t colour_type) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  // Deflate, adaptive filters, no interlace.
  header.insert(header.end(), {bit_depth, colour_type, 0, 0, 0});
  AppendPngChunk(png, "IHDR", header);
  return png;
}

std::vector<uint8_t> BlankPng(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = PngHeader(width, height, 1, 0);
  // One bit per pixel, rounded up to whole bytes: a width of 9 gives (9 + 7) / 8 = 2 bytes a row.
  AppendPngChunk(png, "IDAT", DeflatedBlankRows((size_t{width} + 7) / 8, height));
  AppendPngChunk(png, "IEND", {});
  return png;
}

}  // namespace launcher::testing
