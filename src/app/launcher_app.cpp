#include "app/launcher_app.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "app/desktop_shortcut.h"
#include "package/utf8_text.h"
#include "platform/replacement_script.h"
#include "update/stale_downloads.h"

namespace launcher {

namespace {

constexpr char kConfigEntry[] = "config/cg.txt";
constexpr char kBackgroundEntry[] = "config/main1.png";
// A firstUrl longer than this opens the game window at once.
constexpr size_t kFirstUrlThreshold = 2;

std::string WindowAddress(const std::string& address) {
  return std::string(CutUtf8(address, kWindowAddressLimit));
}

}  // namespace

LauncherApp::LauncherApp(platform::Services& services, WindowFactory& windows)
    : services_(services), windows_(windows), m_config(services) {}

LauncherApp::~LauncherApp() = default;

bool LauncherApp::InitInstance(const std::vector<std::string>& arguments) {
  if (!RunStartupSpine()) return false;
  RunWindowSequence(arguments);
  return true;
}

bool LauncherApp::RunStartupSpine() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  start_directory_ = services_.files.CurrentDirectory();
  RemoveUpdateLeftovers();
  if (!m_config.OpenPackage() || !m_config.LoadIni(kConfigEntry) || !m_config.ParseSettings()) {
    return false;
  }
  // Only the configuration names the downloads of earlier update runs.
  RemoveStaleDownloads(services_, start_directory_, m_config.GetSettings());
  if (!m_config.LoadBackground(kBackgroundEntry, m_pLauncherBackground)) return false;
  // A background without pixels would make a launcher window nobody can see or close.
  if (!m_pLauncherBackground->ok()) {
    m_config.ShowPictureFailure();
    return false;
  }
  EnsureDesktopShortcut(services_, start_directory_, m_config.GetSettings().title);
  return true;
}

void LauncherApp::ExitInstance() {
  m_pGameDlg.reset();
  if (update_worker_) update_worker_->Join();
}

void LauncherApp::StartUpdateCheck(platform::WindowSystem& ui) {
  if (!update_worker_) {
    update_worker_ = std::make_unique<UpdateWorker>(
        services_, ui, [this] { return launcher_running_ && m_strGameAddress.empty(); });
  }
  update_worker_->Start(m_config.GetSettings());
}

// Only the current directory is cleaned, wherever the executable lies. Without a current
// directory there is nothing safe to clean: a bare file name could land anywhere.
void LauncherApp::RemoveUpdateLeftovers() {
  if (start_directory_.empty()) return;
  const platform::ReplacementScript& script = services_.update_script;
  for (const std::string& name : {script.BackupName(), script.ScriptName()}) {
    const std::string path = services_.files.Join(start_directory_, name);
    if (services_.files.Exists(path)) services_.files.Remove(path);
  }
}

void LauncherApp::RunWindowSequence(const std::vector<std::string>& arguments) {
  const std::string& firstUrl = m_config.GetSettings().firstUrl;
  if (firstUrl.size() > kFirstUrlThreshold) {
    RunGameWindow(firstUrl);
    return;
  }
  const std::string start_address = arguments.empty() ? std::string() : arguments.front();
  m_pLauncherDlg =
      windows_.CreateLauncherWindow(*m_pLauncherBackground, WindowAddress(start_address), *this);
  if (m_pLauncherDlg) {
    launcher_running_ = true;
    m_pLauncherDlg->DoModal();
    launcher_running_ = false;
  }
  if (m_strGameAddress.empty()) return;
  RunGameWindow(m_strGameAddress);
  // Gone already unless the game window never came on screen.
  m_pLauncherDlg.reset();
}

// The launcher stays on screen until the game window is: the player never looks at nothing
// while the game window starts.
void LauncherApp::RunGameWindow(const std::string& address) {
  m_pGameDlg = windows_.CreateGameWindow(*this);
  if (!m_pGameDlg) return;
  m_pGameDlg->SetStartAddress(WindowAddress(address));
  if (m_pLauncherDlg) {
    if (const std::optional<platform::Rect> bounds = m_pLauncherDlg->Bounds()) {
      m_pGameDlg->OpenOnMonitorOf(*bounds);
    }
  }
  m_pGameDlg->WhenOnScreen([this] { m_pLauncherDlg.reset(); });
  m_pGameDlg->DoModal();
}

}  // namespace launcher
