#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_frame.h"
#include "package/launcher_config.h"
#include "platform/command_line.h"
#include "platform/geometry.h"
#include "platform/text_codec.h"

namespace launcher {

// Control IDs of the game window: a title-bar button is 180 + its type.
inline constexpr int kGameButtonIdBase = 180;
inline constexpr int kCheckBoxId = 197;

// Title-bar button types that the window's rules name.
enum GameButtonType : int32_t {
  kLinkButton = 1,
  kCloseButton = 5,
  kMaximizeButton = 6,
  kMinimizeButton = 7,
  kTrayButton = 8,
  kRestoreButton = 10,
  kFullScreenButton = 11,
  kPageLinkButton = 12,
  kServerListButton = 13,
  kGmChatButton = 14,
  kReloadButton = 15,
  kCleanCacheButton = 16,
  kCheckBoxButton = 18,
};

// What a function key, the boss key or a command does.
enum class GameAction {
  kNone,
  kCloseGame,
  kConfirmClose,
  kHideToTray,
  kToggleFullScreen,
  kMinimize,
  kMaximize,
  kRestore,
  kAskAndCleanCache,
};

// Commands of the window's command set that no control sends; another program may.
inline constexpr int kConfirmCloseCommand = 1526;
inline constexpr int kCleanCacheCommand = 1527;
inline constexpr int kFullScreenCommand = 1528;
inline constexpr int kHideToTrayCommand = 1530;

// The action of one of those commands; kNone for any other ID.
GameAction WindowCommandAction(int command_id);

// Slot n (1..12) is the action of function key Fn; slot 0 is never used.
using ShortcutSlots = std::array<GameAction, 13>;
inline constexpr size_t kBossKeySlot = 9;

// The bindings of the title-bar buttons' and the menu entries' `shortCut` keys, in their fixed
// order; a later binding to the same slot replaces an earlier one.
ShortcutSlots BindShortcuts(const std::vector<GameButtonEntry>& buttons,
                            const std::vector<MenuEntry>& menus);

// A key offered to the game window before its page sees it.
struct KeyDecision {
  bool swallow = false;                   // the page never sees the key
  GameAction action = GameAction::kNone;  // run after the decision
};
// Function keys never reach the page and run their slot's action, except F9, which runs only
// from the boss key; Enter and Escape go to the page and never close the window.
KeyDecision FilterGameKey(const ShortcutSlots& slots, int virtual_key);

// A point of a right click as the page receives it: relative to the browser, or screen
// coordinates in full screen; nothing above the browser (the title band).
std::optional<platform::Point> PagePoint(platform::Point screen, const platform::Rect& window,
                                         GameWindowMode mode, const FrameSizes& sizes);

// A title within its 255 bytes of the game's code page.
std::string CutTitle(std::string_view title, platform::TextCodec& codec);
// The title drawn in the title bar: the configured one followed directly by the server name.
std::string TitleWithServer(const std::string& title, const std::string& server_name,
                            platform::TextCodec& codec);
// The title a page sets (JsCallClient 6): "title-value".
std::string TitleWithValue(const std::string& title, const std::string& value,
                           platform::TextCodec& codec);

// The GM chat button's width for a caption: the widest character of a drawing context's default
// font once for each UTF-16 unit of the caption.
int32_t GmButtonWidth(int32_t max_char_width, std::string_view caption);

// The command that starts the client afresh, with a new game address when one is given.
platform::CommandLine RelaunchCommand(const std::string& executable, const std::string& address);

}  // namespace launcher
