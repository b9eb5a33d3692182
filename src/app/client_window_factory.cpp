/*
 * Makes the launcher and game windows by wrapping each concrete dialog in a small adapter that
 * forwards the calls of the abstract interface. The factory itself holds only references, and
 * hands them to each dialog in a context together with the application's configuration. Control
 * comes back through two callbacks in the launcher's context, one storing the game address and one
 * starting the update check.
 */
#include "app/client_window_factory.h"

#include <optional>
#include <utility>

#include "app/launcher_app.h"
#include "game/game_dialog.h"
#include "launcher/launcher_translucent_dlg.h"

namespace launcher {
namespace {

class ClientLauncherWindow final : public LauncherWindow {
 public:
  ClientLauncherWindow(const LauncherWindowContext& context, const Bitmap& background,
                       const std::string& start_address)
      : dialog_(context, background, start_address) {}
  int DoModal() override { return dialog_.DoModal(); }
  std::optional<platform::Rect> Bounds() const override {
    // A dialog without a window yields nothing, and the application then opens the game window
    // without choosing a monitor for it.
    const platform::Window* window = dialog_.GetWindow();
    return window != nullptr ? std::optional(window->Bounds()) : std::nullopt;
  }

 private:
  CLauncherTranslucentDlg dialog_;
};

class ClientGameWindow final : public GameWindow {
 public:
  explicit ClientGameWindow(const GameWindowContext& context) : dialog_(context) {}
  void SetStartAddress(const std::string& address) override { dialog_.SetStartAddress(address); }
  void OpenOnMonitorOf(const platform::Rect& bounds) override { dialog_.OpenOnMonitorOf(bounds); }
  void WhenOnScreen(std::function<void()> on_screen) override {
    dialog_.SetOnScreen(std::move(on_screen));
  }
  int DoModal() override { return dialog_.DoModal(); }

 private:
  CGameDialog dialog_;
};

}  // namespace

ClientWindowFactory::ClientWindowFactory(platform::Services& services,
                                         platform::WindowSystem& windows,
                                         platform::UrlCache& url_cache)
    : services_(services), windows_(windows), url_cache_(url_cache) {}

std::unique_ptr<LauncherWindow> ClientWindowFactory::CreateLauncherWindow(
    BackgroundImage& background, const std::string& start_address, LauncherApp& app) {
  // Must come before the bitmap is dereferenced below.
  if (!background.ok()) return nullptr;
  // The callbacks hold the application by reference, so it must outlive the window. The window
  // system is captured through its own reference, not through the factory, so neither callback
  // needs the factory alive.
  const LauncherWindowContext context{
      .config = app.GetConfig(),
      .services = services_,
      .windows = windows_,
      .set_game_address = [&app](const std::string& address) { app.SetGameAddress(address); },
      .start_update_check = [&app, &windows = windows_] { app.StartUpdateCheck(windows); },
  };
  return std::make_unique<ClientLauncherWindow>(context, *background.bitmap, start_address);
}

std::unique_ptr<GameWindow> ClientWindowFactory::CreateGameWindow(LauncherApp& app) {
  return std::make_unique<ClientGameWindow>(GameWindowContext{.config = app.GetConfig(),
                                                              .services = services_,
                                                              .windows = windows_,
                                                              .url_cache = url_cache_});
}

}  // namespace launcher
