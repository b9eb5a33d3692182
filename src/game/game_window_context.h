#pragma once

#include "package/launcher_config.h"
#include "platform/services.h"
#include "platform/url_cache.h"
#include "platform/window_system.h"

namespace launcher {

// What the game window and its GM chat window need of the application and of the platform;
// all of it outlives both.
struct GameWindowContext {
  LauncherConfig& config;
  platform::Services& services;
  platform::WindowSystem& windows;
  platform::UrlCache& url_cache;
};

}  // namespace launcher
