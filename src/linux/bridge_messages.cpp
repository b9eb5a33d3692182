#include "linux/bridge_messages.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "util/json_text.h"

namespace launcher::platform::linux_backend {

namespace {

// More than any member of the bridge takes; a page cannot make us convert without end.
constexpr size_t kMaxArguments = 64;

// Whether objects and arrays nest at most kMaxBridgeMessageDepth deep in a JSON text, told
// in one pass without parsing it (the text's root is depth 1).
bool NestsWithinLimit(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxBridgeMessageDepth) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

std::optional<JsonValue> ParseBounded(std::string_view text) {
  if (text.size() > kMaxBridgeMessageBytes || !NestsWithinLimit(text)) return std::nullopt;
  // The reader's own depth limit stays as a guard of its stack.
  std::optional<JsonValue> root =
      ParseJsonText(text, {.max_depth = kMaxBridgeMessageDepth, .lenient = false});
  if (!root || !root->IsObject()) return std::nullopt;
  return root;
}

std::optional<std::string> StringMember(const JsonValue& object, const char* name) {
  const JsonValue& member = object.Member(name);
  if (!member.IsString()) return std::nullopt;
  return member.AsString();
}

int32_t PayloadOf(double number) {
  if (std::isfinite(number) && number == std::trunc(number) &&
      number >= std::numeric_limits<int32_t>::min() &&
      number <= std::numeric_limits<int32_t>::max()) {
    return static_cast<int32_t>(number);
  }
  return static_cast<int32_t>(static_cast<uint32_t>(std::bit_cast<uint64_t>(number)));
}

// Strings stay strings; numbers carry the 32 bits Win32's script engine would have passed:
// the value of an integer that fits in 32 bits, else the low half of the double (VT_R8).
ScriptValue ScriptValueFrom(const JsonValue& value) {
  ScriptValue result;
  if (value.IsString()) {
    result.type = ScriptValue::Type::kString;
    result.text = value.AsString();
  } else if (value.IsNumber()) {
    result.type = ScriptValue::Type::kNumber;
    result.payload = PayloadOf(value.AsNumber());
  }
  return result;
}

// The page's own part of a call message: {"name": string, "args": array}.
bool ReadCall(std::string_view text, BridgeMessage& message) {
  const std::optional<JsonValue> call = ParseBounded(text);
  if (!call) return false;
  std::optional<std::string> name = StringMember(*call, "name");
  const JsonValue& args = call->Member("args");
  if (!name || !args.IsArray()) return false;
  message.name = std::move(*name);
  const size_t count = std::min(args.Items().size(), kMaxArguments);
  for (size_t i = 0; i < count; ++i) message.arguments.push_back(ScriptValueFrom(args.Items()[i]));
  return true;
}

}  // namespace

std::optional<BridgeMessage> DecodeBridgeMessage(std::string_view text) {
  const std::optional<JsonValue> root = ParseBounded(text);
  if (!root) return std::nullopt;
  const std::optional<std::string> kind = StringMember(*root, "kind");
  std::optional<std::string> url = StringMember(*root, "url");
  const JsonValue& main = root->Member("main");
  if (!kind || !url || !main.IsBool()) return std::nullopt;
  BridgeMessage message;
  message.main_frame = main.AsBool();
  message.url = std::move(*url);
  if (*kind == "load") return message;
  const std::optional<std::string> call = StringMember(*root, "call");
  if (*kind != "call" || !call) return std::nullopt;
  message.kind = BridgeMessage::Kind::kCall;
  if (!ReadCall(*call, message)) return std::nullopt;
  return message;
}

void DeliverBridgeCall(const BridgeMessage& call, ScriptBridge& bridge) {
  if (call.kind != BridgeMessage::Kind::kCall) return;
  if (const std::optional<int> id = bridge.GetIdOfName(call.name)) {
    bridge.Invoke(*id, call.arguments);
  }
}

}  // namespace launcher::platform::linux_backend
