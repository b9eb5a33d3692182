#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace launcher {

// One "JsCallClient" call of a page, decoded. Only the codes that act (1 to 6) get this far.
struct JsCallClientCommand {
  int32_t code = 0;
  // Codes 4 and 6: the value as text of at most kJsCallClientTextLimit bytes; nothing when the
  // value was missing, no text, or longer.
  std::optional<std::string> text;
  // Code 5: the 32 bits the value carries; nothing when the value was missing.
  std::optional<int32_t> payload;
};

// Most bytes of a JsCallClient text value (its buffer holds 256 with the terminator).
inline constexpr size_t kJsCallClientTextLimit = 255;

// What the game window does with the calls of its page and of the GM chat page. The game
// window implements it; the GM chat window is reached through it.
class GameDialogTarget {
 public:
  virtual ~GameDialogTarget() = default;
  virtual void OnJsCallClient(const JsCallClientCommand& command) = 0;
  // "getGsName": the GM chat button may show from now on; the GM chat window takes the name
  // (nothing when the page passed no text).
  virtual void OnGetGsName(const std::optional<std::string>& name) = 0;
  // "getNewMsg": the GM chat button blinks.
  virtual void OnGetNewMsg() = 0;
  // "Ro360Zedo".
  virtual void OnRo360Zedo() = 0;
};

}  // namespace launcher
