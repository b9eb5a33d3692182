#include "update/update_checker.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/replacement_script.h"
#include "update/http_file_fetcher.h"
#include "update/update_text.h"
#include "util/file_name.h"

namespace launcher {
namespace {

// Caps on what a server can make the client store or read.
constexpr uint64_t kMaxVersionFileBytes = 1 << 20;
constexpr uint64_t kMaxExecutableBytes = uint64_t{256} << 20;
constexpr size_t kMaxCompanionBytes = 4096;
// The version file and the signature get the few seconds of any small reply; the executable
// half a minute and a second for every 32 KiB, so that a slow line still brings it.
constexpr platform::HttpDeadline kExecutableDeadline{std::chrono::seconds(30), 32 * 1024};
// The version line: at most 126 characters, as a 128-byte line buffer holds.
constexpr size_t kMaxVersionLineBytes = 126;

// The configuration entry of a packed client.
constexpr char kConfigEntry[] = "config/cg.txt";

// A downloaded client's package is read without a word to the player.
class SilentMessages : public platform::MessageBoxes {
 public:
  int Show(std::string_view, std::string_view, unsigned) override { return platform::kIdCancel; }
};

// At most `limit` bytes from the start of a file; nothing when it does not open.
std::optional<std::vector<uint8_t>> ReadPrefix(platform::FileSystem& files, const std::string& path,
                                               size_t limit) {
  const std::unique_ptr<platform::InputFile> input = files.OpenForReading(path);
  if (input == nullptr) return std::nullopt;
  std::vector<uint8_t> bytes(limit);
  size_t filled = 0;
  while (filled < limit) {
    const size_t count = input->Read(std::span(bytes).subspan(filled));
    if (count == 0) break;
    filled += count;
  }
  bytes.resize(filled);
  return bytes;
}

std::string FirstLine(const std::vector<uint8_t>& bytes) {
  const std::string text(bytes.begin(), bytes.end());
  return text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
}

// Creates the file, which must not exist yet, with exactly this text; a file that could not
// be written whole is removed.
bool WriteTextFile(platform::FileSystem& files, const std::string& path, const std::string& text) {
  const std::unique_ptr<platform::OutputFile> output = files.CreateNew(path);
  if (output == nullptr) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const bool written = output->Write(std::span(bytes, text.size()));
  if (output->Close() && written) return true;
  files.Remove(path);
  return false;
}

// Writes the platform's script into the working directory and starts it; false when the
// script could not be made. The start's outcome is not examined: the client ends either way.
bool StartReplacement(const platform::Services& services, const std::string& download) {
  const std::string directory = services.files.CurrentDirectory();
  const std::string executable = services.files.ExecutablePath();
  if (directory.empty() || executable.empty()) return false;
  const platform::ReplacementScript& script = services.update_script;
  const std::string script_path = services.files.Join(directory, script.ScriptName());
  const std::optional<std::string> text = script.Text(executable, download);
  if (!text) return false;
  // An old script, or whatever was planted under its name, goes first: the script is created
  // anew and never written through a link.
  services.files.Remove(script_path);
  if (!WriteTextFile(services.files, script_path, *text)) return false;
  services.processes.Start(script.StartCommand(script_path),
                           {.hidden = true, .idle_priority = true});
  return true;
}

}  // namespace

// One run of the check: the tick that names its files and the steps that use it.
struct UpdateChecker::Run {
  const UpdateChecker& checker;
  platform::Services services;
  std::string tick;

  // The file in the working directory that receives a download of `path`.
  std::string TargetFor(const std::string& path, std::string_view suffix = {}) const {
    return services.files.Join(checker.m_workDir,
                               tick + std::string(FileNameOf(path)) + std::string(suffix));
  }

  // UPD_UP_TO_DATE once the line is read, else the code of the failed step.
  int FetchVersionLine(std::optional<std::string>& line) const {
    // Without a working directory there is nowhere to put the downloads.
    if (checker.m_workDir.empty()) return UPD_VERSION_FETCH_FAILED;
    const std::string target = TargetFor(checker.m_versionPath);
    HttpFileFetcher fetcher(services,
                            BuildServerUrl(checker.m_server, checker.m_port, checker.m_versionPath),
                            target, kMaxVersionFileBytes);
    if (!fetcher.Fetch()) return UPD_VERSION_FETCH_FAILED;
    const std::optional<std::vector<uint8_t>> head =
        ReadPrefix(services.files, target, kMaxVersionLineBytes);
    services.files.Remove(target);
    if (!head) return UPD_VERSION_OPEN_FAILED;
    line = FirstLine(*head);
    return UPD_UP_TO_DATE;
  }

  // The new executable stored at `target` and signed by the publisher; a download that fails
  // the check is removed.
  bool FetchVerifiedExecutable(const std::string& target) const {
    const std::string url = BuildServerUrl(checker.m_server, checker.m_port, checker.m_exePath);
    HttpFileFetcher fetcher(services, url, target, kMaxExecutableBytes, kExecutableDeadline);
    if (!fetcher.Fetch()) return false;
    const platform::UpdateSignatureSource source{
        checker.update_public_key_,
        [this, &url](std::string_view suffix) { return FetchCompanion(url, suffix); }};
    // A signature vouches for the publisher only, so an older release of the same publisher
    // verifies as well: the version is judged here, once for every signer.
    if (services.signing.VerifyUpdate(target, source)) {
      if (DeclaresNewerVersion(target)) return true;
      services.signing.Release();
    }
    services.files.Remove(target);
    return false;
  }

  // Whether the executable's own package names a version newer than the running client's,
  // by the same comparison as the version file's. The version file is not signed: without
  // this an older signed release served under a higher announced version would go in.
  bool DeclaresNewerVersion(const std::string& file) const {
    SilentMessages silent;
    platform::Services reading{services.files,        services.http,    services.processes,
                               services.md5,          services.signing, services.shortcuts,
                               services.images,       silent,           services.text,
                               services.update_script};
    LauncherConfig download(reading);
    if (!download.OpenPackageAt(file) || !download.LoadIni(kConfigEntry)) return false;
    const std::string version = download.GetString("global", "version", "");
    return IsNewerVersion(ParseVersionPair(checker.m_localVersion), ParseVersionPair(version));
  }

  // A small file published beside the executable, read and removed again.
  std::optional<std::vector<uint8_t>> FetchCompanion(const std::string& exe_url,
                                                     std::string_view suffix) const {
    const std::string target = TargetFor(checker.m_exePath, suffix);
    HttpFileFetcher fetcher(services, exe_url + std::string(suffix), target, kMaxCompanionBytes);
    if (!fetcher.Fetch()) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes =
        ReadPrefix(services.files, target, kMaxCompanionBytes);
    services.files.Remove(target);
    return bytes;
  }
};

UpdateChecker::UpdateChecker(const platform::Services& services, std::string local_version,
                             std::string server, int port, std::string version_path,
                             std::string exe_path, std::string update_public_key)
    : m_versionPath(std::move(version_path)),
      m_exePath(std::move(exe_path)),
      m_server(std::move(server)),
      m_localVersion(std::move(local_version)),
      m_port(port),
      m_workDir(services.files.CurrentDirectory()),
      update_public_key_(std::move(update_public_key)),
      services_(services) {}

UpdateChecker::UpdateChecker(const platform::Services& services, const GlobalSettings& settings)
    : UpdateChecker(services, settings.version, settings.server,
                    settings.portGiven ? settings.port : DefaultServerPort(settings.server),
                    settings.versionUrl, settings.exeUrl, settings.updatePublicKey) {}

UpdateCheckReport UpdateChecker::Check(UpdateScope scope) const {
  // Both downloads of one run are named after the same tick, written as a signed number.
  const Run run{*this, services_,
                std::to_string(static_cast<int32_t>(services_.processes.TickCount()))};
  UpdateCheckReport report;
  report.result = run.FetchVersionLine(report.remote_version);
  if (report.result != UPD_UP_TO_DATE) return report;
  report.newer =
      IsNewerVersion(ParseVersionPair(m_localVersion), ParseVersionPair(*report.remote_version));
  if (!report.newer || scope == UpdateScope::kCompareOnly) return report;
  const std::string download = run.TargetFor(m_exePath);
  if (!run.FetchVerifiedExecutable(download)) {
    report.result = UPD_EXE_FETCH_FAILED;
    return report;
  }
  report.download = download;
  if (scope == UpdateScope::kInstall) Install(report);
  return report;
}

void UpdateChecker::Install(UpdateCheckReport& report) const {
  if (StartReplacement(services_, report.download)) {
    report.replacement_started = true;
  } else {
    Discard(report);
    report.result = UPD_SCRIPT_CREATE_FAILED;
  }
}

void UpdateChecker::Discard(UpdateCheckReport& report) const {
  services_.signing.Release();
  services_.files.Remove(report.download);
  report.download.clear();
}

}  // namespace launcher
