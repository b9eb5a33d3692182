#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/desktop_hooks.h"

namespace launcher::platform::linux_backend {

// A StatusNotifier item on the session bus (through libayatana-appindicator), or nothing when
// the bus has no StatusNotifier watcher with a host registered. The item's one menu entry,
// named by the tip, and its secondary activation (a middle click in most hosts) call
// `clicked` from the loop.
std::unique_ptr<TrayIcon> AddStatusNotifierItem(const std::string& tip,
                                                std::function<void()> clicked);

}  // namespace launcher::platform::linux_backend
