/*
 * Decides which rectangle the game window should take as it changes between normal, maximized and
 * full screen; the caller has to apply the result. Full screen is a separate flag laid over the
 * maximized one, so leaving it returns to whichever state lies beneath.
 */
#include "game/game_placement.h"

#include <algorithm>

namespace launcher {

using platform::Rect;

// A repeated call must not store the maximized bounds as the restore rectangle, hence the test of
// m_bMaximized.
Rect GamePlacement::MaximizeToWorkArea(const Rect& current, const Rect& work_area) {
  // In full screen the restore rectangle was taken on the way in.
  if (m_bNormalRectKnown && !m_bMaximized && !m_bFullScreen) restore_rect_ = current;
  m_bMaximized = true;
  return m_bFullScreen ? full_screen_rect_ : work_area;
}

Rect GamePlacement::RestoreNormal(const Rect& work_area) {
  m_bMaximized = false;
  if (!m_bNormalRectKnown) {
    const int32_t left = std::max(0, (work_area.Width() - minimum_game_.width) / 2);
    // Clamping at 0 keeps the top left corner on the work area when the minimum size is larger
    // than it.
    const int32_t top = std::max(0, (work_area.Height() - minimum_game_.height) / 2);
    restore_rect_ = Rect::FromSize({work_area.left + left, work_area.top + top}, minimum_game_);
    m_bNormalRectKnown = true;
  }
  return m_bFullScreen ? full_screen_rect_ : restore_rect_;
}

Rect GamePlacement::EnterFullScreen(const Rect& current, const Rect& screen) {
  full_screen_return_ = current;
  if (!m_bMaximized) restore_rect_ = current;
  m_bFullScreen = true;
  full_screen_rect_ = screen;
  return full_screen_rect_;
}

Rect GamePlacement::LeaveFullScreen(const Rect& work_area) {
  // Cleared first, since both calls below return the full-screen rectangle while it is set.
  m_bFullScreen = false;
  return m_bMaximized ? MaximizeToWorkArea(full_screen_return_, work_area)
                      : RestoreNormal(work_area);
}

GameWindowMode GamePlacement::Mode() const {
  if (m_bFullScreen) return GameWindowMode::kFullScreen;
  return m_bMaximized ? GameWindowMode::kMaximized : GameWindowMode::kNormal;
}

}  // namespace launcher
