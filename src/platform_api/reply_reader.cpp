#include "platform_api/reply_reader.h"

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

std::optional<JsonValue> ParseReply(std::string_view body) {
  if (body.size() > kMaxReplyBytes) return std::nullopt;
  return ParseJsonText(body, {.max_depth = kMaxReplyDepth, .lenient = true});
}

std::optional<std::string> StringText(const JsonValue& value, size_t output_size) {
  if (!value.IsString()) return std::nullopt;
  return CleanWebText(value.AsString(), output_size);
}

// "errno" must be a string read as a decimal number: "0" passes, and so does a text without
// leading digits; the number 0 does not, since it is no string. strtol rather than atoi, whose
// overflow is undefined and could wrap a huge number to 0; it stops at a NUL escaped into the
// text, as the C string it reads ends there.
bool ErrnoIsZero(const JsonValue& root) {
  const JsonValue& error_number = root.Member("errno");
  return error_number.IsString() && std::strtol(error_number.AsString().c_str(), nullptr, 10) == 0;
}

}  // namespace

std::optional<std::string> ReadUserName(std::string_view body) {
  const auto root = ParseReply(body);
  if (!root || !ErrnoIsZero(*root)) return std::nullopt;
  return StringText(root->Member("data").Member("user_name"), kUserNameOutputSize);
}

std::optional<std::string> ReadServerName(std::string_view body) {
  const auto root = ParseReply(body);
  if (!root) return std::nullopt;
  return StringText(root->Member("servername"), kReplyTextOutputSize);
}

std::optional<std::string> ReadGsChatAddress(std::string_view body) {
  const auto root = ParseReply(body);
  if (!root) return std::nullopt;
  auto address = StringText(root->Member("data").Member("gsurl"), kReplyTextOutputSize);
  if (address && address->empty()) return std::nullopt;
  return address;
}

}  // namespace launcher
