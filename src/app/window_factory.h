#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.h"

namespace launcher {

class LauncherApp;
struct BackgroundImage;

// The login window. It hands a game address to the application (SetGameAddress) before it
// closes when the player goes into the game.
class LauncherWindow {
 public:
  virtual ~LauncherWindow() = default;
  // Runs the window until it closes; the result means nothing to the application.
  virtual int DoModal() = 0;
  // Where the window is on the desktop; nothing when it has no window.
  virtual std::optional<platform::Rect> Bounds() const = 0;
};

class GameWindow {
 public:
  virtual ~GameWindow() = default;
  // At most 255 bytes of UTF-8, the size of the window's address buffer.
  virtual void SetStartAddress(const std::string& address) = 0;
  // The window opens on the monitor `bounds` lie on most; set before DoModal.
  virtual void OpenOnMonitorOf(const platform::Rect& bounds) = 0;
  // `on_screen` runs once, when the window first comes on screen; set before DoModal.
  virtual void WhenOnScreen(std::function<void()> on_screen) = 0;
  virtual int DoModal() = 0;
};

// Makes the two top-level windows. A factory that cannot make a window returns nothing, and
// the application then shows nothing in its place.
class WindowFactory {
 public:
  virtual ~WindowFactory() = default;
  // The background stays owned by the application and outlives the window.
  virtual std::unique_ptr<LauncherWindow> CreateLauncherWindow(BackgroundImage& background,
                                                               const std::string& start_address,
                                                               LauncherApp& app) = 0;
  virtual std::unique_ptr<GameWindow> CreateGameWindow(LauncherApp& app) = 0;
};

// The factory of a client whose windows are not built yet: the client runs its start-up
// steps and ends.
class NoWindowFactory final : public WindowFactory {
 public:
  std::unique_ptr<LauncherWindow> CreateLauncherWindow(BackgroundImage&, const std::string&,
                                                       LauncherApp&) override {
    return nullptr;
  }
  std::unique_ptr<GameWindow> CreateGameWindow(LauncherApp&) override { return nullptr; }
};

}  // namespace launcher
