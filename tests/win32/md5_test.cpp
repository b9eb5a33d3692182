/*
 * Compares MD5 digests with reference values, once through the system library and once through a
 * library without the entry points, which brings in the fallback. DigestOf views a text as bytes,
 * and Hex turns the 16 bytes into 32 lower-case digits so that digests compare as text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "support/md5_vectors.h"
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

std::string DigestOf(AdvapiMd5& md5, std::string_view text) {
  return Hex(md5.Digest({reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
}

TEST(AdvapiMd5, FindsTheSystemEntryPoints) { EXPECT_TRUE(AdvapiMd5().available()); }

// The system's entry points, and our own MD5 where a library lacks them (kernel32 has none).
TEST(AdvapiMd5, MatchesTheReferenceDigestsWithAndWithoutTheSystemEntryPoints) {
  std::vector<uint8_t> long_input(testing::kLongMd5InputSize);
  // The cast keeps the low byte, so the pattern wraps: index 8 gives 255 and index 9 gives 286 -
  // 256 = 30.
  for (size_t i = 0; i < long_input.size(); ++i) long_input[i] = static_cast<uint8_t>(i * 31 + 7);
  for (const wchar_t* library : {L"advapi32.dll", L"kernel32.dll"}) {
    AdvapiMd5 md5(library);
    EXPECT_EQ(md5.available(), std::wstring_view(library) == L"advapi32.dll");
    for (const testing::Md5Vector& vector : testing::kMd5Vectors) {
      EXPECT_EQ(DigestOf(md5, vector.input), vector.digest) << vector.input;
    }
    EXPECT_EQ(Hex(md5.Digest(long_input)), testing::kLongMd5Digest);
  }
}

}  // namespace
}  // namespace launcher::platform::win32_backend
