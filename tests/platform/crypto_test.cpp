#include <gtest/gtest.h>

#include "linux/ed25519.h"
#include "linux/ed25519_code_signing.h"
#include "linux/openssl_md5.h"
#include "linux/posix_file_system.h"
#include "platform/portable_md5.h"
#include "support/md5_vectors.h"
#include "support/temp_dir.h"

namespace launcher::platform::linux_backend {
namespace {

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<uint8_t> FromHex(std::string_view hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

std::string Hex(std::span<const uint8_t> bytes) {
  std::string text;
  char digits[3];
  for (uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    text += digits;
  }
  return text;
}

TEST(Md5, OpenSslAndOurOwnMatchTheReferenceDigests) {
  OpenSslMd5 openssl;
  PortableMd5 portable;
  std::vector<uint8_t> long_input(testing::kLongMd5InputSize);
  for (size_t i = 0; i < long_input.size(); ++i) long_input[i] = static_cast<uint8_t>(i * 31 + 7);
  for (Md5* md5 : std::initializer_list<Md5*>{&openssl, &portable}) {
    for (const testing::Md5Vector& vector : testing::kMd5Vectors) {
      EXPECT_EQ(Hex(md5->Digest(AsBytes(vector.input))), vector.digest) << vector.input;
    }
    EXPECT_EQ(Hex(md5->Digest(long_input)), testing::kLongMd5Digest);
  }
}

// Padding differs with the tail's length: every length of up to three blocks, against OpenSSL.
TEST(Md5, OurOwnAgreesWithOpenSslAtEveryTailLength) {
  std::vector<uint8_t> bytes;
  for (size_t size = 0; size <= 192; ++size) {
    EXPECT_EQ(Hex(PortableMd5().Digest(bytes)), Hex(OpenSslMd5().Digest(bytes))) << size;
    bytes.push_back(static_cast<uint8_t>(size * 131 + 1));
  }
}

// RFC 8032, section 7.1, test 2: the raw public key in the format the package carries.
constexpr std::string_view kRfcPublicKey = "PUAXw+hDiVqStwqnTRt+vJyYLM8uxJaMwM1V8Sr0Zgw=";
constexpr std::string_view kRfcSignature =
    "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
    "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00";

TEST(Ed25519, VerifiesTheReferenceSignature) {
  const std::vector<uint8_t> message = {0x72};
  const std::vector<uint8_t> signature = FromHex(kRfcSignature);
  EXPECT_TRUE(ed25519::Verify(kRfcPublicKey, message, signature));
  const std::vector<uint8_t> other = {0x73};
  EXPECT_FALSE(ed25519::Verify(kRfcPublicKey, other, signature));
}

TEST(Ed25519, SignsAndVerifiesWithAFreshPair) {
  const auto pair = ed25519::GenerateKeyPair();
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->public_base64.size(), 44u);
  EXPECT_NE(pair->private_pem.find("BEGIN PRIVATE KEY"), std::string::npos);
  const auto signature = ed25519::Sign(pair->private_pem, AsBytes("new executable"));
  ASSERT_TRUE(signature);
  EXPECT_TRUE(ed25519::Verify(pair->public_base64, AsBytes("new executable"), *signature));
  // Blanks and a line end around the key, as a hand-edited configuration may have them.
  EXPECT_TRUE(
      ed25519::Verify(" " + pair->public_base64 + "\r\n", AsBytes("new executable"), *signature));

  EXPECT_FALSE(ed25519::Verify(pair->public_base64, AsBytes("new executablE"), *signature));
  const auto other = ed25519::GenerateKeyPair();
  ASSERT_TRUE(other);
  EXPECT_FALSE(ed25519::Verify(other->public_base64, AsBytes("new executable"), *signature));
  auto damaged = *signature;
  damaged[10] ^= 1;
  EXPECT_FALSE(ed25519::Verify(pair->public_base64, AsBytes("new executable"), damaged));
  EXPECT_FALSE(ed25519::Verify(pair->public_base64, AsBytes("new executable"),
                               std::span(*signature).first(63)));
}

TEST(Ed25519, RefusesMalformedKeys) {
  const auto pair = ed25519::GenerateKeyPair();
  ASSERT_TRUE(pair);
  const auto signature = ed25519::Sign(pair->private_pem, AsBytes("x"));
  ASSERT_TRUE(signature);
  const std::string public_keys[] = {
      "",
      "not base64 at all",
      pair->public_base64.substr(0, 43),               // cut short
      pair->public_base64 + "AAAA",                    // too long
      "!" + pair->public_base64.substr(1),             // a character outside the alphabet
      "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==",  // 31 bytes
      pair->private_pem,
  };
  for (const std::string& key : public_keys) {
    EXPECT_FALSE(ed25519::Verify(key, AsBytes("x"), *signature)) << key;
  }
  for (const std::string& pem : {std::string(),
                                 std::string("-----BEGIN PRIVATE KEY-----\nAAAA\n"
                                             "-----END PRIVATE KEY-----\n"),
                                 pair->public_base64}) {
    EXPECT_FALSE(ed25519::Sign(pem, AsBytes("x"))) << pem;
  }
}

class Ed25519CodeSigningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto generated = ed25519::GenerateKeyPair();
    ASSERT_TRUE(generated);
    pair = *generated;
    testing::WriteFileText(dir / "download", "new executable");
    auto signed_bytes = ed25519::Sign(pair.private_pem, AsBytes("new executable"));
    ASSERT_TRUE(signed_bytes);
    signature.assign(signed_bytes->begin(), signed_bytes->end());
  }

  // A source that offers the key and serves `companion` for ".sig".
  UpdateSignatureSource Source(std::string key, std::optional<std::vector<uint8_t>> companion) {
    return {std::move(key), [this, companion](std::string_view suffix) {
              requested.emplace_back(suffix);
              return companion;
            }};
  }

  testing::TempDir dir;
  ed25519::KeyPair pair;
  std::vector<uint8_t> signature;
  std::vector<std::string> requested;
  PosixFileSystem files;
  Ed25519CodeSigning signing{files};
};

TEST_F(Ed25519CodeSigningTest, TrustsADownloadWhoseSignatureVerifies) {
  EXPECT_TRUE(signing.VerifyUpdate(dir / "download", Source(pair.public_base64, signature)));
  EXPECT_EQ(requested, std::vector<std::string>{".sig"});
}

TEST_F(Ed25519CodeSigningTest, RefusesEverythingElse) {
  testing::WriteFileText(dir / "tampered", "new executablE");
  const auto other = ed25519::GenerateKeyPair();
  ASSERT_TRUE(other);
  std::vector<uint8_t> short_signature(signature.begin(), signature.end() - 1);
  struct Case {
    const char* name;
    std::string file;
    UpdateSignatureSource source;
  } cases[] = {
      {"tampered file", dir / "tampered", Source(pair.public_base64, signature)},
      {"wrong key", dir / "download", Source(other->public_base64, signature)},
      {"missing .sig", dir / "download", Source(pair.public_base64, std::nullopt)},
      {"short .sig", dir / "download", Source(pair.public_base64, short_signature)},
      {"malformed key", dir / "download", Source("garbage", signature)},
      {"missing file", dir / "gone", Source(pair.public_base64, signature)},
  };
  for (const Case& check : cases) {
    EXPECT_FALSE(signing.VerifyUpdate(check.file, check.source)) << check.name;
  }
}

TEST_F(Ed25519CodeSigningTest, WithoutAKeyNothingIsFetchedOrTrusted) {
  EXPECT_FALSE(signing.VerifyUpdate(dir / "download", Source("", signature)));
  EXPECT_TRUE(requested.empty());
  EXPECT_FALSE(signing.VerifyUpdate(dir / "download", {pair.public_base64, nullptr}));
}

}  // namespace
}  // namespace launcher::platform::linux_backend
