#pragma once

#include "game/game_frame.h"
#include "platform/geometry.h"

namespace launcher {

// The game window's three states and the rectangles it returns to: the restore rectangle of
// the normal state (it follows the player's moves and sizes) and the placement full screen
// came from. Screen coordinates throughout; the work area and screen given are those of the
// monitor the window is on. Each change answers the bounds the window takes.
// Full screen holds the screen: a maximize or restore while in it only chooses the state that
// leaving it returns to.
class GamePlacement {
 public:
  // The first restore without a known rectangle centres the minimum game size in the work
  // area (or puts it at the work area's corner when it does not fit).
  explicit GamePlacement(platform::Size minimum_game) : minimum_game_(minimum_game) {}

  platform::Rect MaximizeToWorkArea(const platform::Rect& current, const platform::Rect& work_area);
  platform::Rect RestoreNormal(const platform::Rect& work_area);
  // `screen`: the whole monitor the window is on.
  platform::Rect EnterFullScreen(const platform::Rect& current, const platform::Rect& screen);
  // Back to the state full screen came from.
  platform::Rect LeaveFullScreen(const platform::Rect& work_area);

  bool IsMaximized() const { return m_bMaximized; }
  bool IsFullScreen() const { return m_bFullScreen; }
  // Full screen keeps the state it came from.
  GameWindowMode Mode() const;
  const platform::Rect& RestoreRect() const { return restore_rect_; }
  bool HasRestoreRect() const { return m_bNormalRectKnown; }

 private:
  platform::Size minimum_game_;
  bool m_bMaximized = false;
  bool m_bFullScreen = false;
  bool m_bNormalRectKnown = false;
  platform::Rect restore_rect_;
  platform::Rect full_screen_rect_;
  platform::Rect full_screen_return_;
};

}  // namespace launcher
