#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/web_view.h"

typedef struct _JSCValue JSCValue;

namespace launcher::platform::linux_backend {

struct BridgeCall {
  std::string name;
  std::vector<ScriptValue> arguments;  // in call order
};

// A call of window.external as our bridge script posts it; nothing for a message without the
// token or not of that form.
std::optional<BridgeCall> ReadBridgeCall(JSCValue* message, const std::string& token);

// The address a sub-frame posted on load; nothing for a message without the token.
std::optional<std::string> ReadFrameLoad(JSCValue* message, const std::string& token);

// Strings stay strings; numbers carry the 32 bits Win32's script engine would have passed:
// the value of an integer that fits in 32 bits, else the low half of the double (VT_R8).
ScriptValue ScriptValueFrom(JSCValue* value);

}  // namespace launcher::platform::linux_backend
