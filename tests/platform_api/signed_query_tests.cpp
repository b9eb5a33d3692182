/*
 * Pins down the signed query byte for byte. The digested text joins platform, gkey, skey, the type
 * digit, "#" and the secret without separators; the address carries the same values except the
 * secret, followed by the digest. The recording MD5 shows the first and the fake HTTP the second.
 * No reply is scripted, so even accepted queries return nothing, and the tests judge by what was
 * requested.
 */
#include <gtest/gtest.h>

#include <string>

#include "api_client_fixture.h"

namespace launcher::testing {
namespace {

struct SignedQueryCase {
  const char* name;
  GlobalSettings settings;
  bool chat_address;  // type 2 rather than type 1
  std::string digest_input;
  std::string address;
};

// The arguments are five strings in a row, so a swapped pair still compiles: platform address
// first, secret last.
GlobalSettings With(std::string urlplatform, std::string platform, std::string gkey,
                    std::string skey, std::string sign) {
  GlobalSettings settings;
  settings.urlplatform = std::move(urlplatform);
  settings.platform = std::move(platform);
  settings.gkey = std::move(gkey);
  settings.skey = std::move(skey);
  settings.sign = std::move(sign);
  return settings;
}

class SignedQueryTest : public ApiClientTest {};

TEST_F(SignedQueryTest, DigestInputAndAddressByteForByte) {
  // For the first row "demo", "g1", "s42", "1", "#" and "demo-secret" join to
  // "demog1s421#demo-secret". With empty settings just "1#" remains, and the query is still sent.
  // Setting values such as "a b&c" go into the address as they are, unlike a key taken from a game
  // address.
  const SignedQueryCase cases[] = {
      {"user name", With("http://api.test/api/", "demo", "g1", "s42", "demo-secret"), false,
       "demog1s421#demo-secret",
       "http://api.test/api/?platform=demo&gkey=g1&skey=s42&type=1&sign="
       "1ee742e9f6bb0ede3212c7669947970c"},
      {"chat address", With("http://api.test/api/", "demo", "g1", "s42", "demo-secret"), true,
       "demog1s422#demo-secret",
       "http://api.test/api/?platform=demo&gkey=g1&skey=s42&type=2&sign="
       "d8f38d9bf57ea93ee332ed2acc57cd39"},
      {"every setting empty", With("", "", "", "", ""), false, "1#",
       "?platform=&gkey=&skey=&type=1&sign=8e9046f423a377b95ffcc66909f666fb"},
      {"no secret", With("http://api.test/", "demo", "g1", "s42", ""), false, "demog1s421#",
       "http://api.test/?platform=demo&gkey=g1&skey=s42&type=1&sign="
       "bba828de7d2cb0c0c0f405af6f04783d"},
      {"values go in unencoded", With("http://api.test/", "a b&c", "g1", "s1", "topsecret"), false,
       "a b&cg1s11#topsecret",
       "http://api.test/?platform=a b&c&gkey=g1&skey=s1&type=1&sign="
       "71937d9308ca40ebf8e832eb51d39158"},
  };
  for (const SignedQueryCase& c : cases) {
    // The client sees the fixture's settings at the time of the query, so assigning them is enough
    // and no new client is needed.
    settings = c.settings;
    const size_t before = Urls().size();
    const auto result = c.chat_address ? client.QueryGsChatAddress() : client.QueryUserName();
    EXPECT_FALSE(result) << c.name;  // nothing answers: a transport error
    // Stops the test if nothing was requested, because back() on an empty list is undefined.
    ASSERT_EQ(Urls().size(), before + 1) << c.name;
    EXPECT_EQ(Urls().back(), c.address) << c.name;
    EXPECT_EQ(md5.inputs().back(), c.digest_input) << c.name;
    // The secret must not be readable in the address. An empty one is skipped, since find("")
    // matches at position 0 in whatever text it searches.
    if (!c.settings.sign.empty()) {
      EXPECT_EQ(Urls().back().find(c.settings.sign), std::string::npos) << c.name;
    }
  }
}

struct LengthCase {
  const char* name;
  GlobalSettings settings;
  size_t address_bytes;  // 0: refused, nothing requested
};

TEST_F(SignedQueryTest, TextsThatDoNotFitTheirBufferAreRefusedNotCut) {
  // Digest input: "pg1s11#" and the secret. Address: the platform address and 72 bytes of
  // "?platform=p&gkey=g1&skey=s1&type=1&sign=" with the 32 digits.
  const std::string short_url = "http://a/";
  // Both texts may have up to 249 bytes. A secret of 242 makes 7 + 242 = 249 in the digest input,
  // with an address of just 9 + 72 = 81, so that row tests the first limit alone. A platform
  // address of 177 makes 177 + 72 = 249, and with 178 the query is refused. The secret "k" keeps
  // the digest input short there.
  const LengthCase cases[] = {
      {"digest input of 249 bytes", With(short_url, "p", "g1", "s1", std::string(242, 'k')), 81},
      {"digest input of 250 bytes", With(short_url, "p", "g1", "s1", std::string(243, 'k')), false},
      {"address of 249 bytes", With(std::string(177, 'u'), "p", "g1", "s1", "k"), 249},
      {"address of 250 bytes", With(std::string(178, 'u'), "p", "g1", "s1", "k"), 0},
  };
  for (const LengthCase& c : cases) {
    settings = c.settings;
    const size_t before = Urls().size();
    EXPECT_FALSE(client.QueryUserName()) << c.name;
    // The result is empty either way, so the number of requests tells an accepted query from a
    // refused one.
    ASSERT_EQ(Urls().size(), before + (c.address_bytes > 0 ? 1 : 0)) << c.name;
    if (c.address_bytes > 0) {
      EXPECT_EQ(Urls().back().size(), c.address_bytes) << c.name;
    }
  }
}

TEST_F(SignedQueryTest, ServerNameAddressOfTwoHundredAndFiftyBytesIsRefused) {
  // The same limit holds for the unsigned address: 240 bytes and a key of 9 still go out, a key of
  // 10 does not.
  settings.urlplatform = std::string(240, 'u');
  client.ExtractServerKey("http://game.test/play?skey=123456789&t=1");  // 249 bytes
  client.QueryServerName();
  client.ExtractServerKey("http://game.test/play?skey=1234567890&t=1");  // 250 bytes
  client.QueryServerName();
  // A single entry shows that the second address was refused and not sent in a shortened form.
  EXPECT_EQ(Urls(), std::vector<std::string>{std::string(240, 'u') + "123456789"});
}

}  // namespace
}  // namespace launcher::testing
