/*
 * Builds the JSON texts the demo platform answers with and the MD5 signature that a signed query
 * must carry. SignedQueryReply recomputes the signature from the query's fields and the secret
 * before it looks at the type, so a wrong one gets "bad sign" whatever was asked. The replies
 * carry errno as text, "0" or "1", not as a number.
 */
#include "api_replies.h"

#include <json/json.h>
#include <openssl/evp.h>

#include <map>

namespace demo {

const char kDemoUserName[] = "逍遥剑客";

std::string JsonText(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  // An empty indentation also drops the line breaks, which PageLog needs for one report per line.
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, value);
}

// Depth must be at least 1, since depth - 1 counts the closing braces. Depth 3 opens two members
// around the innermost object and gives {"a":{"a":{}}}.
std::string NestedObjectsReply(size_t depth) {
  std::string text;
  for (size_t i = 1; i < depth; ++i) text += "{\"a\":";
  return text + "{}" + std::string(depth - 1, '}');
}

namespace {

std::string ErrorReply(const char* error) {
  Json::Value reply;
  reply["errno"] = "1";
  reply["error"] = error;
  return JsonText(reply);
}

std::string DataReply(const char* field, const std::string& value) {
  Json::Value reply;
  reply["errno"] = "0";
  reply["data"][field] = value;
  return JsonText(reply);
}

}  // namespace

std::string Md5Hex(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x3A becomes "3a".
    hex.push_back(kDigits[digest[i] >> 4]);
    hex.push_back(kDigits[digest[i] & 0x0F]);
  }
  return hex;
}

std::string ExpectedSignature(const SignedQuery& query, const std::string& secret) {
  // The order of the fields is part of the signature: "p", "g", "1" and "2" are hashed as "pg12#"
  // and then the secret.
  return Md5Hex(query.platform + query.gkey + query.skey + query.type + "#" + secret);
}

std::string SignedQueryReply(const SignedQuery& query, const std::string& secret,
                             const std::string& chat_address) {
  if (query.sign != ExpectedSignature(query, secret)) return ErrorReply("bad sign");
  if (query.type == "1") return DataReply("user_name", kDemoUserName);
  if (query.type == "2") return DataReply("gsurl", chat_address);
  return ErrorReply("unknown type");
}

std::string ServerNameReply(const std::string& key) {
  static const std::map<std::string, std::string> names = {
      {"42", "青龙一区"},
      {"43", "白虎二区"},
      {"44", "朱雀三区"},
  };
  Json::Value reply;
  const auto name = names.find(key);
  if (name == names.end()) {
    reply["errno"] = "1";
    return JsonText(reply);
  }
  reply["errno"] = "0";
  reply["servername"] = name->second;
  return JsonText(reply);
}

}  // namespace demo
