#include <gtest/gtest.h>

#include <string>

#include "api_client_fixture.h"

namespace launcher::testing {
namespace {

struct ExtractionCase {
  const char* name;
  std::string game_address;
  std::string skey;  // the setting afterwards (configured: "s1")
  std::string server_key_raw;
};

class ServerKeyTest : public ApiClientTest {};

TEST_F(ServerKeyTest, TakesTheValueOnlyWhenAnAmpersandFollows) {
  const std::string base = "http://game.test/game/play?";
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
  client.ExtractServerKey("http://game.test/play?a=1&skey=42");
  client.QueryServerName();
  EXPECT_EQ(Urls(), (std::vector<std::string>{"http://api.test/api/42", "http://api.test/api/"}));
}

TEST_F(ServerKeyTest, AKeyTooLongForTheSettingIsRefusedWithEveryRequest) {
  client.ExtractServerKey("http://game.test/play?skey=" + std::string(254, '9') + "&t=1");
  EXPECT_EQ(settings.skey, "s1");
  EXPECT_EQ(client.ServerKeyRaw(), "");
  EXPECT_FALSE(client.QueryUserName());
  EXPECT_FALSE(client.QueryServerName());
  EXPECT_FALSE(client.QueryGsChatAddress());
  EXPECT_TRUE(Urls().empty());
  EXPECT_NE(client.LastFailure(), "");
}

}  // namespace
}  // namespace launcher::testing
