#pragma once

#include <vector>

#include "platform/geometry.h"
#include "platform/window_system.h"

namespace launcher::platform {

// The monitor `bounds` overlap most (the first of equals); when they overlap none, the one
// nearest to their centre. A window is on this monitor for every placement.
Monitor MonitorOf(const std::vector<Monitor>& monitors, const Rect& bounds);
Monitor MonitorOf(const WindowSystem& windows, const Rect& bounds);

// The monitor under the pointer, or the primary one where the pointer cannot be read: where a
// window opens that no other window places.
Monitor PointerMonitor(const WindowSystem& windows);

}  // namespace launcher::platform
