/*
 * Holds the rules of the game window that need no window: which action a key or command stands
 * for, where a click lands on the page, and how titles, the chat button's width and the relaunch
 * command are made. The functions keep no state between calls. BindShortcuts fills the slots once,
 * and FilterGameKey reads them for each key.
 */
#include "game/game_commands.h"

#include "package/utf8_text.h"
#include "platform/window_codes.h"

namespace launcher {
namespace {

constexpr size_t kTitleLimit = 255;
constexpr int32_t kMenuCleanCache = 2;
constexpr int32_t kMenuConfirmClose = 1;
constexpr int32_t kMenuFullScreen = 3;

template <typename Entry>
void Bind(const std::vector<Entry>& entries, int32_t type, GameAction action,
          ShortcutSlots& slots) {
  for (const Entry& entry : entries) {
    // The range test keeps the index inside the 13 slots and slot 0 unused: a shortCut of 0 or 13
    // binds nothing.
    if (entry.type == type && entry.shortCut >= 1 && entry.shortCut <= 12) {
      slots[static_cast<size_t>(entry.shortCut)] = action;
    }
  }
}

}  // namespace

ShortcutSlots BindShortcuts(const std::vector<GameButtonEntry>& buttons,
                            const std::vector<MenuEntry>& menus) {
  // The slots start as kNone, so an unbound key runs nothing. If the close and the minimize button
  // both name key 5, minimize wins, being bound later.
  ShortcutSlots slots{};
  Bind(buttons, kCloseButton, GameAction::kCloseGame, slots);
  Bind(buttons, kTrayButton, GameAction::kHideToTray, slots);
  Bind(buttons, kFullScreenButton, GameAction::kToggleFullScreen, slots);
  Bind(buttons, kMinimizeButton, GameAction::kMinimize, slots);
  Bind(buttons, kMaximizeButton, GameAction::kMaximize, slots);
  Bind(buttons, kRestoreButton, GameAction::kRestore, slots);
  Bind(menus, kMenuCleanCache, GameAction::kAskAndCleanCache, slots);
  Bind(menus, kMenuConfirmClose, GameAction::kConfirmClose, slots);
  Bind(menus, kMenuFullScreen, GameAction::kToggleFullScreen, slots);
  return slots;
}

GameAction WindowCommandAction(int command_id) {
  switch (command_id) {
    case kConfirmCloseCommand:
      return GameAction::kConfirmClose;
    case kCleanCacheCommand:
      return GameAction::kAskAndCleanCache;
    case kFullScreenCommand:
      return GameAction::kToggleFullScreen;
    case kHideToTrayCommand:
      return GameAction::kHideToTray;
    default:
      return GameAction::kNone;
  }
}

KeyDecision FilterGameKey(const ShortcutSlots& slots, int virtual_key) {
  if (virtual_key < platform::kVkF1 || virtual_key > platform::kVkF12) return {};
  const auto slot = static_cast<size_t>(virtual_key - platform::kVkF1 + 1);
  // F9 is swallowed without its action; the slot keeps that action for the boss key.
  if (slot == kBossKeySlot) return {.swallow = true, .action = GameAction::kNone};
  return {.swallow = true, .action = slots[slot]};
}

std::optional<platform::Point> PagePoint(platform::Point screen, const platform::Rect& window,
                                         GameWindowMode mode, const FrameSizes& sizes) {
  if (mode == GameWindowMode::kFullScreen) return screen;
  platform::Point point{screen.x - window.left,
                        screen.y - (window.top + sizes[kTitleBandPiece].height)};
  // The left edge counts only in the normal window. With the window at (100, 50), a title band of
  // 32 and an edge of 4, the screen point (304, 182) becomes (200, 100).
  if (mode == GameWindowMode::kNormal) point.x -= sizes[kLeftEdgePiece].width;
  if (point.y < 0) return std::nullopt;
  return point;
}

std::string CutTitle(std::string_view title, platform::TextCodec& codec) {
  return std::string(CutToCodePage(title, kTitleLimit, codec));
}

std::string TitleWithServer(const std::string& title, const std::string& server_name,
                            platform::TextCodec& codec) {
  // Cutting after joining holds the limit for both parts together.
  return CutTitle(title + server_name, codec);
}

std::string TitleWithValue(const std::string& title, const std::string& value,
                           platform::TextCodec& codec) {
  return CutTitle(title + "-" + value, codec);
}

int32_t GmButtonWidth(int32_t max_char_width, std::string_view caption) {
  int32_t units = 0;
  for (const char byte : caption) {
    const auto lead = static_cast<unsigned char>(byte);
    // Continuation bytes of UTF-8 (10xxxxxx) are skipped, so a two-byte letter counts 1 and a
    // four-byte character 2.
    if ((lead & 0xC0) != 0x80) ++units;  // a character starts here
    if (lead >= 0xF0) ++units;           // beyond the basic plane: a surrogate pair
  }
  return max_char_width * units;
}

platform::CommandLine RelaunchCommand(const std::string& executable, const std::string& address) {
  platform::CommandLine command{.program = executable, .arguments = {}};
  // An empty address adds no argument at all, rather than an empty one.
  if (!address.empty()) command.arguments.push_back(address);
  return command;
}

}  // namespace launcher
