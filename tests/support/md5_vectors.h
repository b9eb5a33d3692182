#pragma once

#include <string_view>

namespace launcher::testing {

struct Md5Vector {
  std::string_view input;
  std::string_view digest;
};

// The test suite of RFC 1321 (appendix A.5), then text as the signed queries carry it.
inline constexpr Md5Vector kMd5Vectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {"启动失败", "efb08e91b1a84cb7e36a61fbf35b46eb"},
    {std::string_view("\0\x01\xff", 3), "ffbb8cd5a232b7d906904533e9609f48"},
};

// 1,000,003 bytes (i * 31 + 7) mod 256, many blocks and a tail: its digest.
inline constexpr size_t kLongMd5InputSize = 1000003;
inline constexpr std::string_view kLongMd5Digest = "a64b1b3256fcffbcf7e81559b180d6dd";

}  // namespace launcher::testing
