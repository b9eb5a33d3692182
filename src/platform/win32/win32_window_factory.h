#pragma once

#include "app/windows.h"

namespace launcher::platform::win32_backend {

// The top-level windows of the Windows client. They come with a later change: until then it
// makes none, and the application shows nothing after its start-up steps.
class Win32WindowFactory final : public WindowFactory {
 public:
  std::unique_ptr<LauncherWindow> CreateLauncherWindow(BackgroundImage& background,
                                                       const std::string& start_address,
                                                       LauncherApp& app) override;
  std::unique_ptr<GameWindow> CreateGameWindow(LauncherApp& app) override;
};

}  // namespace launcher::platform::win32_backend
