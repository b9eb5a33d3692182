// MD5 through advapi32's entry points; the expected digests are OpenSSL's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "win32/advapi_md5.h"

namespace launcher::platform::win32_backend {
namespace {

std::string Hex(const std::array<uint8_t, 16>& digest) {
  std::string text;
  for (uint8_t byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

std::string DigestOf(std::string_view text) {
  AdvapiMd5 md5;
  return Hex(md5.Digest({reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
}

TEST(AdvapiMd5, FindsTheSystemEntryPoints) { EXPECT_TRUE(AdvapiMd5().available()); }

TEST(AdvapiMd5, MatchesOpenSslDigests) {
  struct Case {
    std::string_view text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // UTF-8 text, as the signed queries carry it.
      {"启动失败", "efb08e91b1a84cb7e36a61fbf35b46eb"},
      {std::string_view("\0\x01\xff", 3), "ffbb8cd5a232b7d906904533e9609f48"},
  };
  for (const Case& c : cases) EXPECT_EQ(DigestOf(c.text), c.digest) << c.text;
}

TEST(AdvapiMd5, DigestsInputOfManyBlocksInOneCall) {
  std::vector<uint8_t> bytes(1000003);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
  AdvapiMd5 md5;
  EXPECT_EQ(Hex(md5.Digest(bytes)), "a64b1b3256fcffbcf7e81559b180d6dd");
  // The same object serves every call.
  EXPECT_EQ(Hex(md5.Digest({})), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
}  // namespace launcher::platform::win32_backend
