#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace launcher::testing {

// An 8-bit PNG written by libpng from rows of R, G, B, A bytes (straight alpha).
std::vector<uint8_t> EncodeRgbaPng(int width, int height, std::span<const uint8_t> rgba);

// An 8-bit RGBA PNG of width x height pixels given row by row as 0xAARRGGBB.
std::vector<uint8_t> RgbaPng(int width, int height, const std::vector<uint32_t>& pixels);

// An 8-bit RGBA PNG of the given size whose pixels are all `rgba` (0xRRGGBBAA).
std::vector<uint8_t> SolidPng(int width, int height, uint32_t rgba);

// A PNG file's pixels, row by row, as 0xAARRGGBB (straight alpha).
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};
RgbaPicture ReadRgbaPng(const std::filesystem::path& path);

}  // namespace launcher::testing
