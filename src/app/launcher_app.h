#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/window_factory.h"
#include "package/launcher_config.h"
#include "platform/services.h"
#include "platform/window_system.h"
#include "update/update_worker.h"

namespace launcher {

// Most bytes of an address the windows take (their buffers hold 255 bytes and a terminator).
inline constexpr size_t kWindowAddressLimit = 255;

// The application object: the start-up steps and the sequence of top-level windows. It owns
// the configuration and the package for the life of the process.
class LauncherApp {
 public:
  LauncherApp(platform::Services& services, WindowFactory& windows);
  ~LauncherApp();
  LauncherApp(const LauncherApp&) = delete;
  LauncherApp& operator=(const LauncherApp&) = delete;

  // The whole life of the process: the start-up spine, then the windows one after the other.
  // `arguments` are the command-line arguments after the program's name; the first is the
  // launcher's start address. False when a start-up step failed (it has shown its message).
  bool InitInstance(const std::vector<std::string>& arguments);
  // Everything before the first window: seed the random generator, remove what a previous
  // update left in the current directory, open the package, load and parse the configuration,
  // remove the downloads earlier update runs left in the current directory, decode the
  // launcher background, ensure the desktop shortcut. Stops at the first failure.
  bool RunStartupSpine();
  void ExitInstance();

  LauncherConfig& GetConfig() { return m_config; }
  // The game window while it exists, else null.
  GameWindow* GetGameDialog() { return m_pGameDlg.get(); }
  // Called by the launcher window when the player goes into the game.
  void SetGameAddress(const std::string& address) { m_strGameAddress = address; }
  // Called by the launcher window: the update check runs on the application's worker, once.
  // Its verified download is installed only while the launcher runs and has handed over no
  // game address, so a running game is never ended for an update.
  void StartUpdateCheck(platform::WindowSystem& ui);

 private:
  void RemoveUpdateLeftovers();
  void RunWindowSequence(const std::vector<std::string>& arguments);
  void RunGameWindow(const std::string& address);

  platform::Services& services_;
  WindowFactory& windows_;
  std::string start_directory_;  // the current directory when start-up began
  LauncherConfig m_config;
  std::unique_ptr<BackgroundImage> m_pLauncherBackground;
  std::unique_ptr<GameWindow> m_pGameDlg;
  std::unique_ptr<LauncherWindow> m_pLauncherDlg;
  std::string m_strGameAddress;
  bool launcher_running_ = false;
  std::unique_ptr<UpdateWorker> update_worker_;  // joined before anything else goes
};

}  // namespace launcher
