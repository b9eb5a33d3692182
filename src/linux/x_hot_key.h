#pragma once

#include <functional>
#include <memory>

#include "platform/desktop_hooks.h"
#include "platform/window.h"

namespace launcher::platform::linux_backend {

// A key combination grabbed on the X server's root window, with the Num Lock and Caps Lock
// variants, so it answers whatever window has the focus. Nothing when another client holds
// the combination or the key has no code on this keyboard.
std::unique_ptr<HotKey> GrabHotKey(const Modifiers& modifiers, int virtual_key,
                                   std::function<void()> pressed);

}  // namespace launcher::platform::linux_backend
