/*
 * Makes Ed25519 key pairs, signs and verifies, all through OpenSSL's EVP interface. Private keys
 * travel as PEM text and public keys as base64, and both are turned into an EVP key anew on each
 * call, so nothing is kept between calls. OpenSSL's objects are held in unique_ptr aliases that
 * free them on every early return. Each failing step ends in an empty result or false.
 */
#include "linux/ed25519.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <memory>

#include "util/non_null_data.h"
#include "util/trimmed.h"

namespace launcher::platform::linux_backend::ed25519 {

namespace {

constexpr size_t kPublicKeySize = 32;

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioDeleter {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;
using Bio = std::unique_ptr<BIO, BioDeleter>;

std::string Base64(std::span<const uint8_t> bytes) {
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock appends. For a 32-byte key that is 4 * 11 + 1 = 45, cut back to 44 below.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                     NonNullData(bytes), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// Exactly the 44 characters that encode 32 bytes; anything else is no key.
std::optional<std::array<uint8_t, kPublicKeySize>> DecodePublicKey(std::string_view text) {
  const std::string_view base64 = Trimmed(text, " \t\r\n");
  // 44 characters are 11 groups, or 33 bytes; exactly one padding character takes that to 32,
  // while two would mean 31.
  if (base64.size() != 44 || base64[43] != '=' || base64[42] == '=') return std::nullopt;
  std::array<uint8_t, kPublicKeySize + 1> decoded{};  // the padding decodes to one more byte
  const int length =
      EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                      static_cast<int>(base64.size()));
  // EVP_DecodeBlock counts the padding as a zero byte, so a good key gives 33 here, and a
  // character outside the alphabet gives -1.
  if (length != static_cast<int>(kPublicKeySize + 1)) return std::nullopt;
  std::array<uint8_t, kPublicKeySize> key{};
  std::copy_n(decoded.begin(), kPublicKeySize, key.begin());
  return key;
}

Key ReadPrivateKey(std::string_view pem) {
  // The BIO reads straight from the caller's text without copying it, so the text must stay alive
  // until the key has been parsed.
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return nullptr;
  Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  // Well-formed PEM may hold another kind of key, such as RSA, which is refused here.
  if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
  return key;
}

std::optional<std::string> PrivateKeyPem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio ||
      PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    return std::nullopt;
  }
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &data);
  if (length <= 0) return std::nullopt;
  // The data pointer leads into the BIO's own buffer, so the text is copied before the BIO is
  // freed on return.
  return std::string(data, static_cast<size_t>(length));
}

}  // namespace

std::optional<KeyPair> GenerateKeyPair() {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
  if (!key) return std::nullopt;
  std::array<uint8_t, kPublicKeySize> public_key{};
  size_t public_size = public_key.size();
  if (EVP_PKEY_get_raw_public_key(key.get(), public_key.data(), &public_size) != 1 ||
      public_size != kPublicKeySize) {
    return std::nullopt;
  }
  auto pem = PrivateKeyPem(key.get());
  if (!pem) return std::nullopt;
  return KeyPair{std::move(*pem), Base64(public_key)};
}

std::optional<Signature> Sign(std::string_view private_pem, std::span<const uint8_t> bytes) {
  Key key = ReadPrivateKey(private_pem);
  Context context(EVP_MD_CTX_new());
  // No digest is named, since Ed25519 does its own hashing; OpenSSL then takes the message only in
  // one call, not in pieces.
  if (!key || !context ||
      EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
    return std::nullopt;
  }
  Signature signature{};
  // Goes in as the room available and comes back as the number of bytes written.
  size_t length = signature.size();
  if (EVP_DigestSign(context.get(), signature.data(), &length, NonNullData(bytes), bytes.size()) !=
          1 ||
      length != kSignatureSize) {
    return std::nullopt;
  }
  return signature;
}

bool Verify(std::string_view public_base64, std::span<const uint8_t> bytes,
            std::span<const uint8_t> signature) {
  if (signature.size() != kSignatureSize) return false;
  const auto raw_key = DecodePublicKey(public_base64);
  if (!raw_key) return false;
  Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw_key->data(), raw_key->size()));
  Context context(EVP_MD_CTX_new());
  if (!key || !context ||
      EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
    return false;
  }
  // Only 1 means a match: a wrong signature gives 0 and other errors may give a negative value,
  // which would count as true if converted directly.
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), NonNullData(bytes),
                          bytes.size()) == 1;
}

}  // namespace launcher::platform::linux_backend::ed25519
