#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "package/launcher_config.h"
#include "platform/services.h"

namespace launcher {

// Result codes of one check.
inline constexpr int UPD_UP_TO_DATE = 0;
inline constexpr int UPD_VERSION_FETCH_FAILED = 10009;
inline constexpr int UPD_VERSION_OPEN_FAILED = 10010;
inline constexpr int UPD_EXE_FETCH_FAILED = 10011;
inline constexpr int UPD_SCRIPT_CREATE_FAILED = 10013;

// How far one run may go: the publisher's tool can stop once the versions are compared; the
// client's worker thread stops once the new executable is stored and verified, and leaves the
// swap to the user-interface thread.
enum class UpdateScope { kCompareOnly, kDownload, kInstall };

// What one run found. When `replacement_started` is set the script runs and the caller must
// end the process at once.
struct UpdateCheckReport {
  std::optional<std::string> remote_version;  // the version file's first line, once read
  bool newer = false;
  int result = UPD_UP_TO_DATE;
  std::string download;  // the verified new executable, once stored
  bool replacement_started = false;
};

// The settings of one update check, filled once before the check's thread starts and never
// changed, so the thread reads them without a lock. It must outlive that thread.
class UpdateChecker {
 public:
  UpdateChecker(const platform::Services& services, std::string local_version, std::string server,
                int port, std::string version_path, std::string exe_path,
                std::string update_public_key);
  // From the configuration's [global] settings.
  UpdateChecker(const platform::Services& services, const GlobalSettings& settings);

  // Runs on the calling thread; the tool's entry point as much as the thread's.
  UpdateCheckReport Check(UpdateScope scope) const;
  // The swap of the report's verified download: writes the platform's script into the
  // working directory and starts it (replacement_started), or gives UPD_SCRIPT_CREATE_FAILED.
  void Install(UpdateCheckReport& report) const;
  // The report's verified download will not be installed: nothing would ever move it, and it
  // would pile up, one more at every start. The signer lets go of it and it is removed.
  void Discard(UpdateCheckReport& report) const;

  const std::string& version_path() const { return m_versionPath; }
  const std::string& exe_path() const { return m_exePath; }
  const std::string& server() const { return m_server; }
  const std::string& local_version() const { return m_localVersion; }
  int port() const { return m_port; }
  const std::string& work_dir() const { return m_workDir; }
  const std::string& update_public_key() const { return update_public_key_; }

 private:
  struct Run;

  const std::string m_versionPath;
  const std::string m_exePath;
  const std::string m_server;
  const std::string m_localVersion;
  const int m_port;
  const std::string m_workDir;  // read at construction
  const std::string update_public_key_;
  platform::Services services_;
};

}  // namespace launcher
