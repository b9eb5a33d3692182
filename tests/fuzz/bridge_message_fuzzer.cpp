// Arbitrary bytes as a message of the Linux bridge's relay, and as the page's own call text
// inside one, decoded and handed to window.external's object as the view hands them; no call
// gets further than the limits let it.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "browser/game_dialog_callback.h"
#include "fuzz_require.h"
#include "linux/bridge_messages.h"

namespace {

using launcher::JsCallClientCommand;
using launcher::platform::linux_backend::BridgeMessage;
using launcher::platform::linux_backend::DecodeBridgeMessage;

// The game window's side: only decoded commands within their limits arrive.
class CheckingTarget final : public launcher::GameDialogTarget {
 public:
  void OnJsCallClient(const JsCallClientCommand& command) override {
    FUZZ_REQUIRE(command.code >= 1 && command.code <= 6);
    FUZZ_REQUIRE(!command.text || command.text->size() <= launcher::kJsCallClientTextLimit);
  }
  void OnGetGsName(const std::optional<std::string>&) override {}
  void OnGetNewMsg() override {}
  void OnRo360Zedo() override {}
};

void Deliver(std::string_view text) {
  const std::optional<BridgeMessage> message = DecodeBridgeMessage(text);
  if (!message) return;
  FUZZ_REQUIRE(text.size() <= launcher::platform::linux_backend::kMaxBridgeMessageBytes);
  FUZZ_REQUIRE(message->arguments.size() <= 64);
  FUZZ_REQUIRE(message->kind == BridgeMessage::Kind::kCall || message->arguments.empty());
  static CheckingTarget target;
  launcher::GameDialogCallback bridge([] { return &target; });
  launcher::platform::linux_backend::DeliverBridgeCall(*message, bridge);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Deliver(bytes);
  // The relay carries the page's call text as a string of its own message.
  Deliver(R"({"kind":"call","main":true,"url":"http://127.0.0.1/game","call":)" +
          Json::valueToQuotedString(bytes.c_str()) + "}");
  return 0;
}
