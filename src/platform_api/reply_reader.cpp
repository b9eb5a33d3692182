#include "platform_api/reply_reader.h"

#include <json/json.h>

#include <cstdlib>

#include "platform_api/fetch_text.h"
#include "platform_api/web_text.h"
#include "util/json_text.h"

namespace launcher {
namespace {

constexpr size_t kUserNameOutputSize = 256;
constexpr size_t kReplyTextOutputSize = 255;
// The replies nest two objects deep; the reader recurses once per level, so a deep reply from
// outside must stop early rather than exhaust the stack.
constexpr int kMaxReplyDepth = 32;

std::optional<Json::Value> ParseReply(std::string_view body) {
  if (body.size() > kMaxReplyBytes) return std::nullopt;
  // The builder's defaults are those of the classic reader: comments allowed, any root.
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = kMaxReplyDepth;
  return ParseJsonText(body, builder);
}

// The member of an object, or null for anything else: looking a member up in an array or a
// number would throw.
const Json::Value& Member(const Json::Value& value, const char* name) {
  if (!value.isObject()) return Json::Value::nullSingleton();
  return value[name];
}

std::optional<std::string> StringText(const Json::Value& value, size_t output_size) {
  if (!value.isString()) return std::nullopt;
  return CleanWebText(value.asString(), output_size);
}

// "errno" must be a string read as a decimal number: "0" passes, and so does a text without
// leading digits; the number 0 does not, since it is no string. strtol rather than atoi, whose
// overflow is undefined and could wrap a huge number to 0.
bool ErrnoIsZero(const Json::Value& root) {
  const Json::Value& error_number = Member(root, "errno");
  return error_number.isString() && std::strtol(error_number.asCString(), nullptr, 10) == 0;
}

}  // namespace

std::optional<std::string> ReadUserName(std::string_view body) {
  const auto root = ParseReply(body);
  if (!root || !ErrnoIsZero(*root)) return std::nullopt;
  return StringText(Member(Member(*root, "data"), "user_name"), kUserNameOutputSize);
}

std::optional<std::string> ReadServerName(std::string_view body) {
  const auto root = ParseReply(body);
  if (!root) return std::nullopt;
  return StringText(Member(*root, "servername"), kReplyTextOutputSize);
}

std::optional<std::string> ReadGsChatAddress(std::string_view body) {
  const auto root = ParseReply(body);
  if (!root) return std::nullopt;
  auto address = StringText(Member(Member(*root, "data"), "gsurl"), kReplyTextOutputSize);
  if (address && address->empty()) return std::nullopt;
  return address;
}

}  // namespace launcher
