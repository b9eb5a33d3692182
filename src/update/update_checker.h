#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "package/launcher_config.h"
#include "platform/services.h"

namespace launcher {

// Result codes of one check; they travel as the number of the posted message.
inline constexpr int UPD_UP_TO_DATE = 0;
inline constexpr int UPD_VERSION_FETCH_FAILED = 10009;
inline constexpr int UPD_VERSION_OPEN_FAILED = 10010;
inline constexpr int UPD_EXE_FETCH_FAILED = 10011;
inline constexpr int UPD_SCRIPT_CREATE_FAILED = 10013;

class UpdateChecker;

// The window that receives the result of a check. A backend posts it to its user-interface
// thread (PostMessage on Win32, an idle callback on GTK); nothing acts on it there.
class UpdateNotifyTarget {
 public:
  virtual ~UpdateNotifyTarget() = default;
  virtual void PostUpdateResult(int code, const UpdateChecker* checker) = 0;
};

// How far one run may go: the publisher's tool can stop once the versions are compared.
enum class UpdateScope { kCompareOnly, kInstall };

// What one run found. When `replacement_started` is set the script runs and the caller must
// end the process at once.
struct UpdateCheckReport {
  std::optional<std::string> remote_version;  // the version file's first line, once read
  bool newer = false;
  int result = UPD_UP_TO_DATE;
  bool replacement_started = false;
};

// The settings of one update check, filled once before the check's thread starts and never
// changed, so the thread reads them without a lock. It must outlive that thread.
class UpdateChecker {
 public:
  UpdateChecker(const platform::Services& services, UpdateNotifyTarget* notify_window,
                std::string local_version, std::string server, int port, std::string version_path,
                std::string exe_path, std::string update_public_key);
  // From the configuration's [global] settings.
  UpdateChecker(const platform::Services& services, UpdateNotifyTarget* notify_window,
                const GlobalSettings& settings);

  // Runs on the calling thread; the tool's entry point as much as the thread's.
  UpdateCheckReport Check(UpdateScope scope) const;

  const std::string m_versionPath;
  const std::string m_exePath;
  const std::string m_server;
  const std::string m_localVersion;
  const int m_port;
  const std::string m_workDir;  // read at construction
  UpdateNotifyTarget* const m_notifyWindow;
  const std::string m_updatePublicKey;

 private:
  struct Run;
  friend void StartUpdateCheck(const UpdateChecker& checker);
  friend uint32_t UpdateThreadProc(const UpdateChecker& checker);

  platform::Services m_services;
};

// Starts UpdateThreadProc on a detached thread of its own.
void StartUpdateCheck(const UpdateChecker& checker);

// The whole check: either the process ends for the swap, or one result is posted.
uint32_t UpdateThreadProc(const UpdateChecker& checker);

}  // namespace launcher
