#pragma once

#include <cstdint>
#include <span>

namespace launcher {

// The bytes' address, or that of a static byte when there are none: C interfaces such as
// OpenSSL's want a valid pointer even for a length of 0.
const uint8_t* NonNullData(std::span<const uint8_t> bytes);

}  // namespace launcher
