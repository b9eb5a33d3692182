#pragma once

#include <cstdint>
#include <vector>

namespace launcher::testing {

// An 8-bit RGBA PNG of width x height pixels given row by row as 0xAARRGGBB, written here with
// zlib so that the decoder under test never sees its own encoder's output.
std::vector<uint8_t> EncodeRgbaPng(uint32_t width, uint32_t height,
                                   const std::vector<uint32_t>& pixels);

}  // namespace launcher::testing
