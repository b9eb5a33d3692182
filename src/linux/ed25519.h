#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Ed25519 as the Linux build uses it for updates: the publisher signs a new executable with
// a private key kept as PEM (PKCS #8); the client carries the public key as base64 of its
// raw 32 bytes; a signature is the raw 64 bytes.
namespace launcher::platform::linux_backend::ed25519 {

inline constexpr size_t kSignatureSize = 64;
using Signature = std::array<uint8_t, kSignatureSize>;

struct KeyPair {
  std::string private_pem;
  std::string public_base64;
};

std::optional<KeyPair> GenerateKeyPair();
// Nothing when the text is no Ed25519 private key.
std::optional<Signature> Sign(std::string_view private_pem, std::span<const uint8_t> bytes);
// False also when the public key text is malformed or the signature has the wrong size.
bool Verify(std::string_view public_base64, std::span<const uint8_t> bytes,
            std::span<const uint8_t> signature);

}  // namespace launcher::platform::linux_backend::ed25519
