#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/desktop_hooks.h"

namespace launcher::platform::linux_backend {

// An icon docked in the screen's XEmbed system tray (a panel's notification area), or nothing
// when no tray manager holds the screen's tray selection. Left and right button releases over
// it call `clicked` from the loop.
std::unique_ptr<TrayIcon> AddXEmbedTrayIcon(const std::string& tip, std::function<void()> clicked);

}  // namespace launcher::platform::linux_backend
