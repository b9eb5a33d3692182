#include "linux/bridge_messages.h"

#include <jsc/jsc.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace launcher::platform::linux_backend {

namespace {

// More than any member of the bridge takes; a page cannot make us convert without end.
constexpr int kMaxArguments = 64;

std::string TextOf(JSCValue* value) {
  gchar* text = jsc_value_to_string(value);
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

// The string property `name` of an object, nothing when it is missing or not a string.
std::optional<std::string> StringProperty(JSCValue* object, const char* name) {
  JSCValue* property = jsc_value_object_get_property(object, name);
  std::optional<std::string> text;
  if (property != nullptr && jsc_value_is_string(property)) text = TextOf(property);
  if (property != nullptr) g_object_unref(property);
  return text;
}

bool CarriesToken(JSCValue* message, const std::string& token) {
  if (message == nullptr || !jsc_value_is_object(message)) return false;
  const std::optional<std::string> carried = StringProperty(message, "token");
  return carried.has_value() && *carried == token;
}

int32_t PayloadOf(double number) {
  if (std::isfinite(number) && number == std::trunc(number) &&
      number >= std::numeric_limits<int32_t>::min() &&
      number <= std::numeric_limits<int32_t>::max()) {
    return static_cast<int32_t>(number);
  }
  return static_cast<int32_t>(static_cast<uint32_t>(std::bit_cast<uint64_t>(number)));
}

}  // namespace

ScriptValue ScriptValueFrom(JSCValue* value) {
  ScriptValue result;
  if (jsc_value_is_string(value)) {
    result.type = ScriptValue::Type::kString;
    result.text = TextOf(value);
  } else if (jsc_value_is_number(value)) {
    result.type = ScriptValue::Type::kNumber;
    result.payload = PayloadOf(jsc_value_to_double(value));
  }
  return result;
}

std::optional<BridgeCall> ReadBridgeCall(JSCValue* message, const std::string& token) {
  if (!CarriesToken(message, token)) return std::nullopt;
  std::optional<std::string> name = StringProperty(message, "name");
  JSCValue* args = jsc_value_object_get_property(message, "args");
  std::optional<BridgeCall> call;
  if (name && args != nullptr && jsc_value_is_array(args)) {
    call.emplace();
    call->name = std::move(*name);
    JSCValue* length = jsc_value_object_get_property(args, "length");
    const int count = std::min(jsc_value_to_int32(length), kMaxArguments);
    g_object_unref(length);
    for (int i = 0; i < count; ++i) {
      JSCValue* argument = jsc_value_object_get_property_at_index(args, static_cast<guint>(i));
      call->arguments.push_back(ScriptValueFrom(argument));
      g_object_unref(argument);
    }
  }
  if (args != nullptr) g_object_unref(args);
  return call;
}

std::optional<std::string> ReadFrameLoad(JSCValue* message, const std::string& token) {
  if (!CarriesToken(message, token)) return std::nullopt;
  return StringProperty(message, "url");
}

}  // namespace launcher::platform::linux_backend
