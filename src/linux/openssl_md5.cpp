/*
 * Computes an MD5 digest in one call to OpenSSL's EVP interface, with no context kept between
 * calls.
 */
#include "linux/openssl_md5.h"

#include <openssl/evp.h>

#include "util/non_null_data.h"

namespace launcher::platform::linux_backend {

std::array<uint8_t, 16> OpenSslMd5::Digest(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 16> digest{};
  unsigned int length = 0;
  EVP_Digest(NonNullData(bytes), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
  return digest;
}

}  // namespace launcher::platform::linux_backend
