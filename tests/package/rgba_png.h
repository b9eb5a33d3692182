#pragma once

#include <cstdint>
#include <vector>

namespace launcher::testing {

// An 8-bit RGBA PNG of width x height pixels given row by row as 0xAARRGGBB.
std::vector<uint8_t> RgbaPng(int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace launcher::testing
