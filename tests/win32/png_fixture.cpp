/*
 * Builds a PNG in memory from 0xAARRGGBB pixels. EncodeRgbaPng lays out the rows as filtered
 * scanlines, compresses them with zlib, and then has AppendChunk write the header, data and end
 * chunks after the signature. AppendChunk adds the length and checksum around each chunk, both in
 * big-endian order as PNG requires.
 */
#include "png_fixture.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

namespace launcher::testing {

namespace {

void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendChunk(std::vector<uint8_t>& out, std::string_view type,
                 const std::vector<uint8_t>& data) {
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so its start is marked after the
  // length is written. For an empty IEND it runs over the four type bytes alone.
  const size_t type_start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, &out[type_start], static_cast<uInt>(out.size() - type_start));
  AppendBigEndian32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> EncodeRgbaPng(uint32_t width, uint32_t height,
                                   const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> rows;
  for (uint32_t y = 0; y < height; ++y) {
    rows.push_back(0);  // filter: none
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t pixel = pixels.at(y * width + x);
      // The shifts turn ARGB into the byte order R, G, B, A: 0x80FF0000 becomes FF 00 00 80.
      for (int shift : {16, 8, 0, 24}) rows.push_back(static_cast<uint8_t>(pixel >> shift));
    }
  }
  // The buffer starts at zlib's worst case; compress then stores the real size, to which it is
  // cut.
  std::vector<uint8_t> compressed(compressBound(static_cast<uLong>(rows.size())));
  uLongf compressed_size = static_cast<uLongf>(compressed.size());
  if (compress(compressed.data(), &compressed_size, rows.data(), static_cast<uLong>(rows.size())) !=
      Z_OK) {
    throw std::runtime_error("zlib could not compress the pixels");
  }
  compressed.resize(compressed_size);

  std::vector<uint8_t> header;
  AppendBigEndian32(header, width);
  AppendBigEndian32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", compressed);
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace launcher::testing
