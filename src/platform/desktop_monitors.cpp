/*
 * Chooses the monitor for a window's rectangle or for the pointer. The overloads that take a
 * window system fetch its current monitor list and leave the choice to the list-based MonitorOf.
 * An empty list gives a default Monitor, whose rectangles are all zero.
 */
#include "platform/desktop_monitors.h"

#include <algorithm>
#include <cstdint>

namespace launcher::platform {
namespace {

int64_t OverlapArea(const Rect& a, const Rect& b) {
  const int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both sides are tested because two negative gaps would multiply to a positive area.
  return width > 0 && height > 0 ? width * height : 0;
}

// The distance from `point` to the nearest point of `area`, squared.
int64_t SquaredDistance(Point point, const Rect& area) {
  // The last column inside is right - 1: for an area from 0 to 1920, x = 1920 gives 1 and x = 1919
  // gives 0.
  const int64_t dx = std::max<int64_t>({area.left - point.x, 0, point.x - (area.right - 1)});
  const int64_t dy = std::max<int64_t>({area.top - point.y, 0, point.y - (area.bottom - 1)});
  return dx * dx + dy * dy;
}

}  // namespace

Monitor MonitorOf(const std::vector<Monitor>& monitors, const Rect& bounds) {
  if (monitors.empty()) return {};
  const auto most_overlapped =
      std::max_element(monitors.begin(), monitors.end(), [&](const Monitor& a, const Monitor& b) {
        return OverlapArea(a.screen, bounds) < OverlapArea(b.screen, bounds);
      });
  // With no overlap at all, max_element merely returns the first monitor, so distance decides
  // instead.
  if (OverlapArea(most_overlapped->screen, bounds) > 0) return *most_overlapped;
  const Point centre{bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2};
  return *std::min_element(
      monitors.begin(), monitors.end(), [&](const Monitor& a, const Monitor& b) {
        return SquaredDistance(centre, a.screen) < SquaredDistance(centre, b.screen);
      });
}

Monitor MonitorOf(const WindowSystem& windows, const Rect& bounds) {
  return MonitorOf(windows.Monitors(), bounds);
}

Monitor PointerMonitor(const WindowSystem& windows) {
  const std::vector<Monitor> monitors = windows.Monitors();
  if (monitors.empty()) return {};
  const std::optional<Point> pointer = windows.PointerPosition();
  // Relies on the primary monitor coming first in the list.
  if (!pointer) return monitors.front();
  return MonitorOf(monitors, Rect::FromSize(*pointer, {1, 1}));
}

}  // namespace launcher::platform
