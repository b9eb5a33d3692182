/*
 * Declares the MD5 service on OpenSSL; it holds no state between digests.
 */
#pragma once

#include "platform/md5.h"

namespace launcher::platform::linux_backend {

class OpenSslMd5 : public Md5 {
 public:
  std::array<uint8_t, 16> Digest(std::span<const uint8_t> bytes) override;
};

}  // namespace launcher::platform::linux_backend
