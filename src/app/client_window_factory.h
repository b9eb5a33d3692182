#pragma once

#include <memory>
#include <string>

#include "app/window_factory.h"
#include "platform/services.h"
#include "platform/url_cache.h"
#include "platform/window_system.h"

namespace launcher {

// The client's windows on a window system: the launcher window and the game window.
class ClientWindowFactory final : public WindowFactory {
 public:
  // Both outlive the factory and every window it makes.
  ClientWindowFactory(platform::Services& services, platform::WindowSystem& windows,
                      platform::UrlCache& url_cache);

  // Nothing for a background without pixels: no window without a size is made.
  std::unique_ptr<LauncherWindow> CreateLauncherWindow(BackgroundImage& background,
                                                       const std::string& start_address,
                                                       LauncherApp& app) override;
  std::unique_ptr<GameWindow> CreateGameWindow(LauncherApp& app) override;

 private:
  platform::Services& services_;
  platform::WindowSystem& windows_;
  platform::UrlCache& url_cache_;
};

}  // namespace launcher
