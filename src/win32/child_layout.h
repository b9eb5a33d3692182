#pragma once

#include <windows.h>

namespace launcher::platform::win32_backend {

// Sent to a top-level window of ours when one of its children moved, was sized, shown or
// hidden: a window shaped by its children (the skinned pair's companion) takes its new shape.
inline constexpr UINT kChildLayoutChanged = WM_APP + 40;

inline void TellChildLayoutChanged(HWND child) {
  if (const HWND root = GetAncestor(child, GA_ROOT); root != nullptr && root != child) {
    SendMessageW(root, kChildLayoutChanged, 0, 0);
  }
}

}  // namespace launcher::platform::win32_backend
