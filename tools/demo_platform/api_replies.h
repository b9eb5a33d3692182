#pragma once

#include <json/json.h>

#include <string>
#include <string_view>

namespace demo {

// The parameters of a signed query as the server received them.
struct SignedQuery {
  std::string platform;
  std::string gkey;
  std::string skey;
  std::string type;
  std::string sign;
};

// One line of JSON, UTF-8 text as it is.
std::string JsonText(const Json::Value& value);

// MD5 of the text as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

// The signature the client must send: md5(platform gkey skey type "#" secret).
std::string ExpectedSignature(const SignedQuery& query, const std::string& secret);

// The JSON reply to a signed query: the player's name for type 1, the chat page's address for
// type 2, a non-zero "errno" for a wrong signature or an unknown type.
std::string SignedQueryReply(const SignedQuery& query, const std::string& secret,
                             const std::string& chat_address);

// The JSON reply naming the server with this key; without "servername" for an unknown key.
std::string ServerNameReply(const std::string& key);

// Valid JSON of `depth` objects, each the member "a" of the one around it.
std::string NestedObjectsReply(size_t depth);

// The name the demo platform gives its one player.
extern const char kDemoUserName[];

}  // namespace demo
