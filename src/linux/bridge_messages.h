#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web_view.h"

namespace launcher::platform::linux_backend {

// A message larger than this, or nested deeper, is dropped before any of it becomes a value.
inline constexpr size_t kMaxBridgeMessageBytes = 1024 * 1024;
inline constexpr int kMaxBridgeMessageDepth = 32;

// What our relay posts from a document: where it is (the relay's own reading of its frame and
// address, never the page's) and, for a call of window.external, the call as the page made it.
struct BridgeMessage {
  enum class Kind { kCall, kLoad };
  Kind kind = Kind::kLoad;
  bool main_frame = false;
  std::string url;
  std::string name;                    // kCall
  std::vector<ScriptValue> arguments;  // kCall, in call order
};

// The relay's JSON text: {"kind": "call" or "load", "main": bool, "url": string, and for a call
// "call": the page's JSON text {"name": string, "args": array}}. Nothing for anything else, for
// a text over kMaxBridgeMessageBytes, or for JSON nested deeper than kMaxBridgeMessageDepth.
std::optional<BridgeMessage> DecodeBridgeMessage(std::string_view text);

// Hands a call to window.external's object, as the engine's own dispatch would: unknown names
// reach nothing.
void DeliverBridgeCall(const BridgeMessage& call, ScriptBridge& bridge);

}  // namespace launcher::platform::linux_backend
