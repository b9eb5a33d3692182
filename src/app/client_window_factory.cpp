#include "app/client_window_factory.h"

#include <cstdio>

#include "app/launcher_app.h"
#include "launcher/launcher_translucent_dlg.h"

namespace launcher {
namespace {

class ClientLauncherWindow final : public LauncherWindow {
 public:
  ClientLauncherWindow(const LauncherWindowContext& context, const Bitmap& background,
                       const std::string& start_address)
      : dialog_(context, background, start_address) {}
  int DoModal() override { return dialog_.DoModal(); }

 private:
  CLauncherTranslucentDlg dialog_;
};

// TEMPORARY, until the game window is built: it only reports its address on one line of the
// standard error stream, which the end-to-end tests read, and returns at once.
class PlaceholderGameWindow final : public GameWindow {
 public:
  void SetStartAddress(const std::string& address) override { address_ = address; }
  int DoModal() override {
    std::fprintf(stderr, "game address: %s\n", address_.c_str());
    std::fflush(stderr);
    return 0;
  }

 private:
  std::string address_;
};

}  // namespace

ClientWindowFactory::ClientWindowFactory(platform::Services& services,
                                         platform::WindowSystem& windows)
    : services_(services), windows_(windows) {}

std::unique_ptr<LauncherWindow> ClientWindowFactory::CreateLauncherWindow(
    BackgroundImage& background, const std::string& start_address, LauncherApp& app) {
  if (!background.ok()) return nullptr;
  const LauncherWindowContext context{
      .config = app.GetConfig(),
      .services = services_,
      .windows = windows_,
      .set_game_address = [&app](const std::string& address) { app.SetGameAddress(address); },
      .start_update_check = [&app, &windows = windows_] { app.StartUpdateCheck(windows); },
  };
  return std::make_unique<ClientLauncherWindow>(context, *background.bitmap, start_address);
}

std::unique_ptr<GameWindow> ClientWindowFactory::CreateGameWindow(LauncherApp&) {
  return std::make_unique<PlaceholderGameWindow>();
}

}  // namespace launcher
