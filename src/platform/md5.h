/*
 * Declares the interface that turns a byte span into its 16-byte MD5 digest.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace launcher::platform {

class Md5 {
 public:
  virtual ~Md5() = default;
  virtual std::array<uint8_t, 16> Digest(std::span<const uint8_t> bytes) = 0;
};

}  // namespace launcher::platform
