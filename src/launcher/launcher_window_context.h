#pragma once

#include <functional>
#include <string>

#include "package/launcher_config.h"
#include "platform/services.h"
#include "platform/window_system.h"

namespace launcher {

// What the launcher window needs of the application and of the platform. The application
// outlives the window.
struct LauncherWindowContext {
  LauncherConfig& config;
  platform::Services& services;
  platform::WindowSystem& windows;
  // Hands the game address over to the application before the window ends.
  std::function<void(const std::string& address)> set_game_address;
  // Starts the application's update check; asked once, when the controls are made.
  std::function<void()> start_update_check;
};

}  // namespace launcher
