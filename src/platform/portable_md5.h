#pragma once

#include "platform/md5.h"

namespace launcher::platform {

// MD5 (RFC 1321) in plain C++, for a system whose own MD5 cannot be had.
class PortableMd5 : public Md5 {
 public:
  std::array<uint8_t, 16> Digest(std::span<const uint8_t> bytes) override;
};

}  // namespace launcher::platform
