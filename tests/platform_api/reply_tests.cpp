/*
 * Feeds scripted HTTP replies to three queries of PlatformApiClient and checks which statuses and
 * bodies give a value and what LastFailure says when they do not. Ask places a reply at the exact
 * address the query should request and then makes the query, so a wrongly built address misses its
 * reply. The fixture stores server key 42 first, because the addresses and signatures contain it.
 * In the table, the user name needs an errno that reads as 0, while the other two queries succeed
 * without one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "api_client_fixture.h"
#include "platform_api/fetch_text.h"

namespace launcher::testing {
namespace {

enum class Query { kUserName, kServerName, kGsChatAddress };

struct ReplyCase {
  const char* name;
  Query query;
  int status;
  std::string body;
  // Without a value the query must give no result and leave a failure text.
  std::optional<std::string> expected;
};

// [[...]], `depth` arrays deep.
std::string NestedArrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class ReplyTest : public ApiClientTest {
 protected:
  // Sets settings.skey to "s42" and the raw key to "42". The two signed addresses below use the
  // first form and the server name address the second.
  ReplyTest() { client.ExtractServerKey("http://game.test/play?skey=42&t=1"); }

  // Scripts the reply at the address the query asks and makes the query.
  std::optional<std::string> Ask(Query query, int status, const std::string& body) {
    // The reply has to be in place before the query runs, as the query returns its result
    // directly.
    fake.http.Respond(AddressOf(query), status, body);
    switch (query) {
      case Query::kUserName:
        return client.QueryUserName();
      case Query::kServerName:
        return client.QueryServerName();
      case Query::kGsChatAddress:
        return client.QueryGsChatAddress();
    }
    return std::nullopt;
  }

  // The signatures are written out, not computed, so that a mistake in the signing code cannot
  // confirm itself. For type 1 the digested text is "demog1s421#demo-secret". A change to the demo
  // settings or to the key in the constructor needs new digits here.
  static std::string AddressOf(Query query) {
    switch (query) {
      case Query::kUserName:
        return "http://api.test/api/?platform=demo&gkey=g1&skey=s42&type=1&sign="
               "1ee742e9f6bb0ede3212c7669947970c";
      case Query::kServerName:
        return "http://api.test/api/42";
      case Query::kGsChatAddress:
        return "http://api.test/api/?platform=demo&gkey=g1&skey=s42&type=2&sign="
               "d8f38d9bf57ea93ee332ed2acc57cd39";
    }
    return {};
  }
};

TEST_F(ReplyTest, EveryKindOfReply) {
  const std::string name = R"({"errno":"0","data":{"user_name":"逍遥剑客"}})";
  const std::string chat = R"({"errno":"0","data":{"gsurl":"http://chat.test/gm"}})";
  const ReplyCase cases[] = {
      {"user name", Query::kUserName, 200, name, "逍遥剑客"},
      {"any 2xx status", Query::kUserName, 299, name, "逍遥剑客"},
      {"errno the number 0", Query::kUserName, 200, R"({"errno":0,"data":{"user_name":"a"}})",
       std::nullopt},
      {"errno the string 1", Query::kUserName, 200, R"({"errno":"1","data":{"user_name":"a"}})",
       std::nullopt},
      {"errno without leading digits reads as 0", Query::kUserName, 200,
       R"({"errno":"ok","data":{"user_name":"a"}})", "a"},
      {"errno too big for an int is not 0", Query::kUserName, 200,
       R"({"errno":"4294967296","data":{"user_name":"a"}})", std::nullopt},
      {"no errno", Query::kUserName, 200, R"({"data":{"user_name":"a"}})", std::nullopt},
      {"user name a number", Query::kUserName, 200, R"({"errno":"0","data":{"user_name":7}})",
       std::nullopt},
      {"data an array", Query::kUserName, 200, R"({"errno":"0","data":["user_name"]})",
       std::nullopt},
      {"root an array", Query::kUserName, 200, R"([{"errno":"0"}])", std::nullopt},
      {"root a string", Query::kUserName, 200, R"("errno")", std::nullopt},
      {"comments are allowed", Query::kUserName, 200,
       "// reply\n{\"errno\":\"0\",/* who */\"data\":{\"user_name\":\"a\"}}", "a"},
      {"a long name is cut to 255 bytes", Query::kUserName, 200,
       R"({"errno":"0","data":{"user_name":")" + std::string(300, 'n') + R"("}})",
       std::string(255, 'n')},
      {"escaped text is decoded", Query::kUserName, 200,
       R"({"errno":"0","data":{"user_name":"\u73a9\u5bb6"}})", "玩家"},
      {"nested deeper than the reader goes", Query::kUserName, 200, NestedArrays(3000),
       std::nullopt},
      {"nested as deep as the reader goes", Query::kUserName, 200,
       R"({"errno":"0","data":{"user_name":"a","x":)" + NestedArrays(29) + "}}", "a"},
      {"not JSON", Query::kUserName, 200, "<html>maintenance</html>", std::nullopt},
      {"empty body", Query::kUserName, 200, "", std::nullopt},
      {"status 301", Query::kUserName, 301, name, std::nullopt},
      {"status 404", Query::kUserName, 404, name, std::nullopt},
      {"status 500", Query::kUserName, 500, name, std::nullopt},

      {"server name with a non-zero errno", Query::kServerName, 200,
       R"({"errno":"1","servername":"青龙一区"})", "青龙一区"},
      {"server name alone", Query::kServerName, 200, R"({"servername":"x"})", "x"},
      {"server name a number", Query::kServerName, 200, R"({"servername":42})", std::nullopt},
      {"unknown server", Query::kServerName, 200, R"({"errno":"1"})", std::nullopt},
      {"a long server name is cut to 254 bytes", Query::kServerName, 200,
       R"({"servername":")" + std::string(300, 's') + R"("})", std::string(254, 's')},
      {"server name 404", Query::kServerName, 404, R"({"servername":"x"})", std::nullopt},

      {"chat address", Query::kGsChatAddress, 200, chat, "http://chat.test/gm"},
      {"chat address with a non-zero errno", Query::kGsChatAddress, 200,
       R"({"errno":"1","data":{"gsurl":"http://chat.test/gm"}})", "http://chat.test/gm"},
      {"gsurl a number", Query::kGsChatAddress, 200, R"({"data":{"gsurl":1}})", std::nullopt},
      {"empty gsurl", Query::kGsChatAddress, 200, R"({"data":{"gsurl":""}})", std::nullopt},
      {"chat data an array", Query::kGsChatAddress, 200, R"({"data":[{"gsurl":"x"}]})",
       std::nullopt},
      {"chat data a string", Query::kGsChatAddress, 200, R"({"data":"gsurl"})", std::nullopt},
      {"chat address 500", Query::kGsChatAddress, 500, chat, std::nullopt},
  };
  for (const ReplyCase& c : cases) {
    EXPECT_EQ(Ask(c.query, c.status, c.body), c.expected) << c.name;
    // The failure text must be empty exactly when there is a value. Successes follow failures in
    // the table, so a success also has to clear the text left by the query before it.
    EXPECT_EQ(client.LastFailure().empty(), c.expected.has_value()) << c.name;
  }
}

TEST_F(ReplyTest, ABadStatusFailsWithTheRequestsOwnText) {
  // The texts belong to the individual requests and are compared byte for byte.
  const std::pair<Query, std::string> cases[] = {
      {Query::kUserName, "访问用户名url失败"},
      {Query::kServerName, "访问当前服务器名失败"},
      {Query::kGsChatAddress, "获取GS聊天接口"},
  };
  for (const auto& [query, text] : cases) {
    // "{}" is valid JSON, so the expected text has to come from the status and not from a reader
    // rejecting the body.
    EXPECT_FALSE(Ask(query, 404, "{}"));
    EXPECT_EQ(client.LastFailure(), text);
  }
}

TEST_F(ReplyTest, TransportFailuresGiveNoResult) {
  const std::string name = R"({"errno":"0","data":{"user_name":"a"}})";
  // The transport's own message has to reach LastFailure unchanged.
  fake.http.FailTransport(AddressOf(Query::kUserName), "could not connect");
  EXPECT_FALSE(client.QueryUserName());
  EXPECT_EQ(client.LastFailure(), "could not connect");

  // The body is complete JSON with a usable name. It must still be dropped, since the transfer did
  // not end properly.
  fake.http.BreakAfter(AddressOf(Query::kUserName), 200, name);
  EXPECT_FALSE(client.QueryUserName());
}

TEST_F(ReplyTest, ABodyLongerThanTheLimitIsRefused) {
  const std::string name = R"({"errno":"0","data":{"user_name":"a"}})";
  // Blanks after the value are legal JSON, so the padding brings the body to exactly
  // kMaxReplyBytes without changing its meaning. One more blank then tests the limit and nothing
  // else.
  const std::string padded = name + std::string(kMaxReplyBytes - name.size(), ' ');
  // The limit holds for the whole body, however the transfer cuts it: in one piece and in
  // WinInet's pieces of 1,023 bytes.
  for (const size_t piece_bytes : {size_t{0}, size_t{1023}}) {
    SCOPED_TRACE(piece_bytes);
    fake.http.set_piece_bytes(piece_bytes);
    // In pieces of 1,023 bytes this body takes 1,025 full pieces and one of a single byte, since
    // 1,023 times 1,025 is 1,048,575. The length therefore has to be summed over the pieces; a
    // check of each piece alone would let the longer body through.
    EXPECT_EQ(Ask(Query::kUserName, 200, padded), "a");
    EXPECT_FALSE(Ask(Query::kUserName, 200, padded + " "));
    // Refused by the transfer, before a reader could see it.
    EXPECT_EQ(client.LastFailure(), "reply longer than 1048576 bytes");
  }
}

TEST_F(ReplyTest, RequestsAreOrdinaryGetsThatTheCacheMayAnswer) {
  // The results do not matter here. "{}" holds no name, but the fake keeps the request with its
  // reload flag for the loop below.
  Ask(Query::kUserName, 200, "{}");
  Ask(Query::kServerName, 200, "{}");
  for (const auto& request : fake.http.requests()) EXPECT_FALSE(request.reload);
}

}  // namespace
}  // namespace launcher::testing
