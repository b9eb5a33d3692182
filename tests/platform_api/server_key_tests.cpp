/*
 * Checks how ExtractServerKey takes the skey value out of a game address and how that value enters
 * later requests. The key is kept in two forms: settings.skey, with an "s" in front, goes into the
 * signed queries, and the raw key is appended to the platform address to ask for the server name.
 * Extraction therefore has to come before the queries. When it finds no value it clears the raw
 * key but leaves the setting alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "api_client_fixture.h"
#include "browser/web_address.h"

namespace launcher::testing {
namespace {

struct ExtractionCase {
  const char* name;
  std::string game_address;
  std::string skey;  // the setting afterwards (configured: "s1")
  // Empty both for an empty value and for none at all; the setting tells them apart, "s" in the
  // first case and the old "s1" in the second.
  std::string server_key_raw;
};

class ServerKeyTest : public ApiClientTest {};

TEST_F(ServerKeyTest, TakesTheValueOnlyWhenAnAmpersandFollows) {
  const std::string base = "http://game.test/game/play?";
  // The value runs from the first "skey=" to the next "&", with no regard to where a parameter or
  // the query begins. That is why "xskey=7&" gives 7 and "skey=42#top&" keeps the fragment. The
  // longest accepted value has 253 bytes, or 254 with the "s" in front.
  const ExtractionCase cases[] = {
      {"value between parameters", base + "a=1&skey=42&b=2", "s42", "42"},
      {"value at the very end is not taken", base + "a=1&skey=42", "s1", ""},
      {"empty value", base + "skey=&b=2", "s", ""},
      {"no key at all", base + "a=1&b=2", "s1", ""},
      {"the first occurrence counts, inside another name too", base + "xskey=7&skey=8&", "s7", "7"},
      {"any ampersand behind it ends the value", base + "skey=42#top&x", "s42#top", "42#top"},
      {"longest value that fits", base + "skey=" + std::string(253, '9') + "&",
       "s" + std::string(253, '9'), std::string(253, '9')},
  };
  for (const ExtractionCase& c : cases) {
    // Put back for each row, so that "s1" afterwards means the extraction did not touch the
    // setting.
    settings.skey = "s1";
    client.ExtractServerKey(c.game_address);
    EXPECT_EQ(settings.skey, c.skey) << c.name;
    EXPECT_EQ(client.ServerKeyRaw(), c.server_key_raw) << c.name;
  }
}

TEST_F(ServerKeyTest, ClearsTheRawKeyButKeepsAnEarlierSetting) {
  client.ExtractServerKey("http://game.test/play?skey=42&t=1");
  client.ExtractServerKey("http://game.test/play?t=1");
  EXPECT_EQ(settings.skey, "s42");
  EXPECT_EQ(client.ServerKeyRaw(), "");
}

TEST_F(ServerKeyTest, ServerNameAddressIsThePlatformAddressAndTheRawKey) {
  client.ExtractServerKey("http://game.test/play?a=1&skey=42&b=2");
  client.QueryServerName();
  // No ampersand follows the value, so none is taken. The raw key from the first address must not
  // linger: the second request goes to the bare platform address.
  client.ExtractServerKey("http://game.test/play?a=1&skey=42");
  client.QueryServerName();
  EXPECT_EQ(Urls(), (std::vector<std::string>{"http://api.test/api/42", "http://api.test/api/"}));
}

struct KeyInAddressCase {
  const char* name;
  std::string server_key;  // as the game address holds it
  std::string user_name_address;
  std::string chat_address;
  std::string server_name_address;
  // The key stands here unencoded, unlike in the addresses above. Signing the encoded form would
  // give a different digest.
  std::string user_name_digest_input;
};

// The game address comes from a page: its server key goes into every query percent-encoded,
// so that it stays one value there and never moves the query to another host, while the
// signature is made of the key's own bytes. The platform address has no path, as some have.
TEST_F(ServerKeyTest, TheKeyFromTheGameAddressStaysOneValueOnThePlatformsHost) {
  const KeyInAddressCase cases[] = {
      {"a host of its own", "@evil.example/",
       "http://api.test?platform=demo&gkey=g1&skey=s%40evil.example%2F&type=1&sign="
       "5102e42ad8a48a287c1b9b9d831a9bdd",
       "http://api.test?platform=demo&gkey=g1&skey=s%40evil.example%2F&type=2&sign="
       "713c70d9784c4b6b2a9ea8b91a816ab0",
       "http://api.test%40evil.example%2F", "demog1s@evil.example/1#demo-secret"},
      {"blanks, query and fragment marks, text, a percent sign", "42 x=1#?/中%",
       "http://api.test?platform=demo&gkey=g1&skey=s42%20x%3D1%23%3F%2F%E4%B8%AD%25&type=1&sign="
       "70809da8fc4ac86eddb9ed721b6eb102",
       "http://api.test?platform=demo&gkey=g1&skey=s42%20x%3D1%23%3F%2F%E4%B8%AD%25&type=2&sign="
       "e4e21122aa0f3de19973907bc3a6dd91",
       "http://api.test42%20x%3D1%23%3F%2F%E4%B8%AD%25", "demog1s42 x=1#?/中%1#demo-secret"},
      {"only letters, digits and -_.~ stay as they are", "Az09-_.~",
       "http://api.test?platform=demo&gkey=g1&skey=sAz09-_.~&type=1&sign="
       "363b0ea17b24f585e838ac99c0b899f9",
       "http://api.test?platform=demo&gkey=g1&skey=sAz09-_.~&type=2&sign="
       "5e5cea8e64a0bf2f855f19dfb8d96003",
       "http://api.testAz09-_.~", "demog1sAz09-_.~1#demo-secret"},
  };
  // Without a slash at the end the raw key directly follows the host name, where an unencoded
  // character could change the host.
  settings.urlplatform = "http://api.test";
  for (const KeyInAddressCase& c : cases) {
    client.ExtractServerKey("http://game.test/play?skey=" + c.server_key + "&t=1");
    // The fake keeps requests from earlier rows, so this marks where the three of this row begin.
    const size_t before = Urls().size();
    client.QueryUserName();
    client.QueryGsChatAddress();
    client.QueryServerName();
    const std::vector<std::string> urls = Urls();
    EXPECT_EQ(
        std::vector<std::string>(urls.begin() + static_cast<ptrdiff_t>(before), urls.end()),
        (std::vector<std::string>{c.user_name_address, c.chat_address, c.server_name_address}))
        << c.name;
    // The server name query is not signed. The last two digests therefore belong to the user name
    // and the chat address, in that order, and the one before the last is the user name's.
    EXPECT_EQ(md5.inputs()[md5.inputs().size() - 2], c.user_name_digest_input) << c.name;
    for (const std::string& url : urls) {
      const std::optional<WebAddress> target = ParseWebAddress(url);
      // An address that does not parse counts as having an empty host.
      EXPECT_NE(target ? target->host : "", "evil.example") << url;
    }
  }
}

TEST_F(ServerKeyTest, AKeyTooLongForTheSettingIsRefusedWithEveryRequest) {
  // With the "s" in front this makes 255 bytes, one more than the longest accepted value in the
  // table above.
  client.ExtractServerKey("http://game.test/play?skey=" + std::string(254, '9') + "&t=1");
  EXPECT_EQ(settings.skey, "s1");
  EXPECT_EQ(client.ServerKeyRaw(), "");
  // The setting still holds "s1", which would give a well-formed address for a different server.
  // The client therefore has to remember the refusal and send nothing.
  EXPECT_FALSE(client.QueryUserName());
  EXPECT_FALSE(client.QueryServerName());
  EXPECT_FALSE(client.QueryGsChatAddress());
  EXPECT_TRUE(Urls().empty());
  EXPECT_NE(client.LastFailure(), "");
}

}  // namespace
}  // namespace launcher::testing
