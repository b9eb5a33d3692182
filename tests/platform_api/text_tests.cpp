/*
 * Checks two text helpers without a client. Md5Hex is compared with known digests, and
 * CleanWebText has to turn arbitrary bytes into valid UTF-8 that fits a buffer of a given size.
 */
#include <gtest/gtest.h>

#include <string>

#include "linux/openssl_md5.h"
#include "platform_api/md5_hex.h"
#include "platform_api/web_text.h"

namespace launcher {
namespace {

struct DigestCase {
  std::string text;
  std::string hex;
};

TEST(Md5HexTest, GivesThirtyTwoLowerCaseDigitsOfTheStandardDigest) {
  // The text of 80 digits is longer than the 64-byte block MD5 works on, so it covers input
  // spanning blocks. The last row is digested as its UTF-8 bytes.
  const DigestCase cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"玩家", "069a4b89ae4e24f7718e5df99e80b75d"},
  };
  platform::linux_backend::OpenSslMd5 md5;
  for (const DigestCase& c : cases) {
    EXPECT_EQ(Md5Hex(md5, c.text), c.hex) << "text: " << c.text;
  }
}

TEST(Md5HexTest, EachCallKeepsItsOwnText) {
  platform::linux_backend::OpenSslMd5 md5;
  // Both results are held at once. A buffer shared between calls would make `first` show the
  // digest of "abc".
  const std::string first = Md5Hex(md5, "a");
  const std::string second = Md5Hex(md5, "abc");
  EXPECT_EQ(first, "0cc175b9c0f1b6a831c399e269772661");
  EXPECT_EQ(second, "900150983cd24fb0d6963f7d28e17f72");
}

struct CleanUpCase {
  const char* name;
  std::string text;
  // Counts the terminator, so the text may have one byte less. Size 0 needs care, as subtracting
  // one from it would wrap around.
  size_t output_size;
  std::string expected;
};

TEST(CleanWebTextTest, KeepsValidUtf8AndCutsAtACharacterBoundary) {
  // U+FFFD, the replacement character, in UTF-8.
  const std::string replacement = "\xEF\xBF\xBD";
  // 逍 takes three bytes: "ab逍" is 5 and fits a size of 6, while a size of 3 leaves two bytes and
  // so nothing. Invalid input gives one replacement per byte, two for E9 80 and three for ED A0
  // 80. The literal after \x80 is split because the escape would otherwise take in the "b" as a
  // hex digit.
  const CleanUpCase cases[] = {
      {"ascii fits", "player", 256, "player"},
      {"chinese fits", "逍遥剑客", 256, "逍遥剑客"},
      {"room for exactly the text", "abcd", 5, "abcd"},
      {"cut to the room beside the terminator", "abcdef", 5, "abcd"},
      {"never half a character", "ab逍遥", 6, "ab逍"},
      {"a character that does not fit at all", "逍", 3, ""},
      {"long text cut to 255 bytes", std::string(300, 'x'), 256, std::string(255, 'x')},
      {"a stray continuation byte",
       "a\x80"
       "b",
       256, "a" + replacement + "b"},
      {"a character cut short at the end", "ab\xE9\x80", 256, "ab" + replacement + replacement},
      {"an overlong form", "\xC0\xAF", 256, replacement + replacement},
      {"a surrogate", "\xED\xA0\x80", 256, replacement + replacement + replacement},
      {"ends at the first NUL", std::string("ab\0cd", 5), 256, "ab"},
      {"a one-byte buffer holds only the terminator", "abc", 1, ""},
      {"no buffer at all", "abc", 0, ""},
  };
  for (const CleanUpCase& c : cases) {
    EXPECT_EQ(CleanWebText(c.text, c.output_size), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace launcher
