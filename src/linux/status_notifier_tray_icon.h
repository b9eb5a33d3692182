#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/desktop_hooks.h"

namespace launcher::platform::linux_backend {

// A StatusNotifier item on the session bus (through libayatana-appindicator), or nothing when
// the bus has no StatusNotifier watcher with a host registered. Its activation and secondary
// activation (a left and a middle click in most hosts) and its one menu entry, named by the
// tip, for hosts that open the menu on a click, call `clicked` from the loop.
std::unique_ptr<TrayIcon> AddStatusNotifierItem(const std::string& tip,
                                                std::function<void()> clicked);

}  // namespace launcher::platform::linux_backend
