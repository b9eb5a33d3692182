/*
 * Turns the calls a page makes on window.external into calls on the game window. A member name is
 * looked up to get its dispatch ID, then Invoke asks the lookup for the current game window and
 * forwards the call to it. JsCallClient takes the longest path: its code comes from the first
 * argument, and that code decides whether a value is read as text, as a number or not at all.
 */
#include "browser/game_dialog_callback.h"

#include <array>
#include <utility>

#include "util/leading_int.h"

namespace launcher {
namespace {

using platform::ScriptValue;

struct Member {
  const char* name;
  int dispatch_id;
};

constexpr std::array kMembers = {
    Member{"JsCallClient", kDispIdJsCallClient},
    Member{"getGsName", kDispIdGetGsName},
    Member{"getNewMsg", kDispIdGetNewMsg},
    Member{"Ro360Zedo", kDispIdRo360Zedo},
};

constexpr int32_t kFirstActingCode = 1;
constexpr int32_t kLastActingCode = 6;
constexpr int32_t kLinkAddressCode = 4;
constexpr int32_t kPayloadCode = 5;
constexpr int32_t kTitleCode = 6;

std::optional<std::string> TextOf(const ScriptValue& value, size_t limit = std::string::npos) {
  // The limit counts bytes, and longer text is dropped whole, not cut: with a limit of 255, a text
  // of 256 bytes gives nothing.
  if (value.type != ScriptValue::Type::kString || value.text.size() > limit) return std::nullopt;
  return value.text;
}

}  // namespace

GameDialogCallback::GameDialogCallback(GameDialogLookup game_dialog)
    : game_dialog_(std::move(game_dialog)) {}

std::vector<std::string> GameDialogCallback::MemberNames() const {
  std::vector<std::string> names;
  for (const Member& member : kMembers) names.emplace_back(member.name);
  return names;
}

std::optional<int> GameDialogCallback::GetIdOfName(const std::string& name) {
  for (const Member& member : kMembers) {
    if (name == member.name) return member.dispatch_id;
  }
  return std::nullopt;
}

long GameDialogCallback::Invoke(int dispatch_id, const std::vector<ScriptValue>& arguments) {
  // Asked again on every call and not kept, because the game window can open or close between two
  // calls.
  GameDialogTarget* const game = game_dialog_ ? game_dialog_() : nullptr;
  switch (dispatch_id) {
    case kDispIdJsCallClient:
      if (game != nullptr) {
        // A missing window and a code outside 1 to 6 both end in S_OK, so the result does not tell
        // an ignored call from one that acted.
        if (const std::optional<JsCallClientCommand> command = DecodeJsCallClient(arguments)) {
          game->OnJsCallClient(*command);
        }
      }
      return platform::kSOk;
    case kDispIdGetGsName:
      if (game == nullptr) return platform::kSFalse;
      game->OnGetGsName(arguments.empty() ? std::nullopt : TextOf(arguments.front()));
      return platform::kSOk;
    case kDispIdGetNewMsg:
      if (game == nullptr) return platform::kSFalse;
      game->OnGetNewMsg();
      return platform::kSOk;
    case kDispIdRo360Zedo:
      if (game == nullptr) return platform::kSFalse;
      game->OnRo360Zedo();
      return platform::kSOk;
    default:
      return platform::kSOk;
  }
}

int32_t JsCallClientCode(const std::vector<ScriptValue>& arguments) {
  if (arguments.empty()) return 0;
  const ScriptValue& first = arguments.front();
  switch (first.type) {
    case ScriptValue::Type::kString:
      return ParseLeadingInt(first.text);
    case ScriptValue::Type::kInt:
      return first.payload;
    default:
      return 0;
  }
}

std::optional<JsCallClientCommand> DecodeJsCallClient(const std::vector<ScriptValue>& arguments) {
  JsCallClientCommand command;
  command.code = JsCallClientCode(arguments);
  if (command.code < kFirstActingCode || command.code > kLastActingCode) return std::nullopt;
  // The value is the second argument from the end: in a call of two, the code itself.
  if (arguments.size() >= 2) {
    // For (4, "a", "b") the size is 3, so index 1 gives "a". The size check above keeps the
    // unsigned subtraction from wrapping.
    const ScriptValue& value = arguments[arguments.size() - 2];
    if (command.code == kLinkAddressCode || command.code == kTitleCode) {
      command.text = TextOf(value, kJsCallClientTextLimit);
    } else if (command.code == kPayloadCode) {
      // Taken whatever the value's type, unlike the text above.
      command.payload = value.payload;
    }
  }
  return command;
}

}  // namespace launcher
