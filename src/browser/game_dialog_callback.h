#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "browser/game_dialog_target.h"
#include "platform/web_view.h"

namespace launcher {

// Dispatch IDs of window.external's members.
inline constexpr int kDispIdJsCallClient = 100;
inline constexpr int kDispIdGetGsName = 101;
inline constexpr int kDispIdGetNewMsg = 102;
inline constexpr int kDispIdRo360Zedo = 103;

// The game window of the moment, or null while there is none (before it opens, after it
// closes): the application's GetGameDialog.
using GameDialogLookup = std::function<GameDialogTarget*()>;

// window.external of the game page and of the GM chat page: the member table and the argument
// conventions of the calls, for every engine. Arguments arrive in call order.
class GameDialogCallback final : public platform::ScriptBridge {
 public:
  explicit GameDialogCallback(GameDialogLookup game_dialog);

  std::vector<std::string> MemberNames() const override;
  std::optional<int> GetIdOfName(const std::string& name) override;
  // S_OK, or S_FALSE for getGsName, getNewMsg and Ro360Zedo while there is no game window.
  long Invoke(int dispatch_id, const std::vector<platform::ScriptValue>& arguments) override;

 private:
  GameDialogLookup game_dialog_;
};

// The command code of a JsCallClient call: its first argument, read as an integer only from
// text (like atoi) or from a kInt value; anything else, or no argument, is 0.
int32_t JsCallClientCode(const std::vector<platform::ScriptValue>& arguments);

// The whole decoded call, or nothing when its code is not one that acts (1 to 6).
std::optional<JsCallClientCommand> DecodeJsCallClient(
    const std::vector<platform::ScriptValue>& arguments);

}  // namespace launcher
