#include "recording_windows.h"

#include <utility>

namespace launcher::testing {

namespace {

class RecordingLauncherWindow : public LauncherWindow {
 public:
  RecordingLauncherWindow(RecordingWindows& owner, LauncherApp& app) : owner_(owner), app_(app) {}
  ~RecordingLauncherWindow() override { owner_.log.push_back("launcher destroyed"); }
  int DoModal() override {
    owner_.log.push_back("launcher runs");
    if (!owner_.game_address.empty()) app_.SetGameAddress(owner_.game_address);
    return 1;
  }
  std::optional<platform::Rect> Bounds() const override { return owner_.launcher_bounds; }

 private:
  RecordingWindows& owner_;
  LauncherApp& app_;
};

class RecordingGameWindow : public GameWindow {
 public:
  RecordingGameWindow(RecordingWindows& owner, LauncherApp& app) : owner_(owner), app_(app) {}
  ~RecordingGameWindow() override { owner_.log.push_back("game destroyed"); }
  void SetStartAddress(const std::string& address) override {
    owner_.log.push_back("game address " + address);
  }
  void OpenOnMonitorOf(const platform::Rect& bounds) override {
    owner_.log.push_back("game opens on the monitor of " + std::to_string(bounds.left) + "," +
                         std::to_string(bounds.top));
  }
  void WhenOnScreen(std::function<void()> on_screen) override { on_screen_ = std::move(on_screen); }
  int DoModal() override {
    owner_.log.push_back(app_.GetGameDialog() == this ? "game runs" : "game runs unknown");
    if (owner_.game_comes_on_screen && on_screen_) {
      owner_.log.push_back("game on screen");
      on_screen_();
    }
    return 1;
  }

 private:
  RecordingWindows& owner_;
  LauncherApp& app_;
  std::function<void()> on_screen_;
};

}  // namespace

std::unique_ptr<LauncherWindow> RecordingWindows::CreateLauncherWindow(
    BackgroundImage& background, const std::string& start_address, LauncherApp& app) {
  log.push_back("launcher created " + start_address);
  background_width = background.Width();
  background_height = background.Height();
  return std::make_unique<RecordingLauncherWindow>(*this, app);
}

std::unique_ptr<GameWindow> RecordingWindows::CreateGameWindow(LauncherApp& app) {
  log.push_back("game created");
  return std::make_unique<RecordingGameWindow>(*this, app);
}

}  // namespace launcher::testing
