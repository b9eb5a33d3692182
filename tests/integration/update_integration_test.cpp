#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "linux/linux_platform.h"
#include "package/launcher_config.h"
#include "support/demo_platform_process.h"
#include "support/fake/fake_window_system.h"
#include "support/json_document.h"
#include "support/launcher_tool_run.h"
#include "support/temp_dir.h"
#include "update/update_checker.h"
#include "update/update_worker.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using platform::linux_backend::LinuxPlatform;
using testing::ChildResult;
using testing::RunLauncherTool;

bool WaitFor(const fs::path& path) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::string TrimmedText(const fs::path& path) {
  std::string text = testing::ReadFileText(path);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The real Linux files, seen from a client that runs as `executable` in `work_dir`.
class ClientFileSystem : public platform::linux_backend::PosixFileSystem {
 public:
  ClientFileSystem(std::string work_dir, std::string executable)
      : work_dir_(std::move(work_dir)), executable_(std::move(executable)) {}
  std::string CurrentDirectory() override { return work_dir_; }
  std::string ExecutablePath() override { return executable_; }

 private:
  std::string work_dir_;
  std::string executable_;
};

// Real processes, but ending the process only records the wish: the test goes on.
class RecordedExit : public platform::linux_backend::PosixProcessControl {
 public:
  void Exit(int code) override { outcome_.Set(code); }
  struct Outcome {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<int> code;
    void Set(int value) {
      std::lock_guard lock(mutex);
      code = value;
      changed.notify_all();
    }
    std::optional<int> Wait() {
      std::unique_lock lock(mutex);
      changed.wait_for(lock, std::chrono::seconds(30), [this] { return code.has_value(); });
      return code;
    }
  };
  Outcome& outcome() { return outcome_; }

 private:
  Outcome outcome_;
};

// A publisher's world: a key pair, a new "executable" (a program that marks its start, packed
// with the version it declares) signed with it, the demo platform serving both, and a client
// packed for that server.
class UpdateIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(temp_.path() / "keys");
    fs::create_directories(temp_.path() / "publish");
    fs::create_directories(temp_.path() / "skin" / "config");
    fs::create_directories(work_dir_);
    ASSERT_EQ(RunLauncherTool({"keygen", "-o", keys("update")}, temp_.path()).exit_code, 0);
    ASSERT_EQ(RunLauncherTool({"keygen", "-o", keys("other")}, temp_.path()).exit_code, 0);
  }

  std::string keys(const std::string& name) const {
    return (temp_.path() / "keys" / name).string();
  }

  // Packs the new executable declaring `packaged_version` (the announced one when empty),
  // signs it with the named key and starts the server announcing `version`.
  void Publish(const std::string& version, const std::string& key_name,
               const std::string& packaged_version = {}) {
    const fs::path release = temp_.path() / "release";
    fs::create_directories(release / "config");
    testing::WriteFileText(release / "config" / "cg.txt",
                           "[global]\nlinkCount=1\nversion=" +
                               (packaged_version.empty() ? version : packaged_version) + "\n");
    ASSERT_EQ(RunLauncherTool({"pack", STARTED_MARKER_BINARY, release.string(), "-o", new_exe_})
                  .exit_code,
              0);
    const std::string sig = new_exe_ + ".sig";
    ASSERT_EQ(RunLauncherTool({"sign", keys(key_name) + ".key", new_exe_, "-o", sig}, temp_.path())
                  .exit_code,
              0);
    server_ = std::make_unique<testing::DemoPlatformProcess>(std::vector<std::string>{
        "--update-version", version, "--update-exe", new_exe_, "--update-sig", sig});
    PackClient();
  }

  void PackClient() {
    testing::WriteFileText(temp_.path() / "skin" / "config" / "cg.txt",
                           "[global]\n"
                           "server=127.0.0.1\n"
                           "port=" +
                               std::to_string(server_->port()) + "\n" +
                               "versionUrl=/update/version.txt\n"
                               "exeUrl=/update/launcher\n"
                               "version=1.0\n"
                               "updatePublicKey=" +
                               TrimmedText(keys("update") + ".pub") + "\n" + "linkCount=1\n");
    ASSERT_TRUE(testing::PackLauncher((temp_.path() / "skin").string(), client_));
    fs::copy_file(client_, running_);
  }

  // The real Linux services, seen from the copy running in the working directory.
  static platform::Services ClientServices(LinuxPlatform& linux_platform, ClientFileSystem& files,
                                           RecordedExit& processes) {
    return platform::WithParts(linux_platform.services(), files, processes);
  }

  // The [global] settings packed into the running copy.
  GlobalSettings ClientSettings(LinuxPlatform& linux_platform) {
    platform::Services config_services = linux_platform.services();
    LauncherConfig config(config_services);
    EXPECT_TRUE(config.OpenPackageAt(running_));
    EXPECT_TRUE(config.LoadIni("config/cg.txt"));
    EXPECT_TRUE(config.ParseSettings());
    return config.GetSettings();
  }

  std::vector<std::string> WorkFiles() const { return testing::ListFiles(work_dir_); }

  testing::TempDir temp_;
  const fs::path work_dir_ = temp_.path() / "work dir";
  const std::string new_exe_ = (temp_.path() / "publish" / "launcher").string();
  const std::string client_ = (temp_.path() / "client").string();
  const std::string running_ = (work_dir_ / "Launcher").string();
  std::unique_ptr<testing::DemoPlatformProcess> server_;
};

// The client's path: the worker thread downloads and verifies, the user-interface thread (here
// the test's, running the mailbox) swaps and ends the process.
TEST_F(UpdateIntegrationTest, NewerSignedExecutableReplacesTheRunningOneAndStarts) {
  Publish("2.0", "update");
  LinuxPlatform linux_platform;
  ClientFileSystem files(work_dir_.string(), running_);
  RecordedExit processes;
  platform::fake::FakeWindowSystem mailbox;
  const std::string old_bytes = testing::ReadFileText(running_);
  {
    UpdateWorker worker(ClientServices(linux_platform, files, processes), mailbox,
                        [] { return true; });
    worker.Start(ClientSettings(linux_platform));
  }
  EXPECT_EQ(WorkFiles().size(), 2u) << "the verified download waits beside the client";

  EXPECT_EQ(mailbox.RunPosted(), 1u);

  EXPECT_EQ(processes.outcome().Wait(), 0);
  ASSERT_TRUE(WaitFor(running_ + ".started"));
  EXPECT_EQ(testing::ReadFileText(work_dir_ / "Launcher_back_up"), old_bytes);
  EXPECT_EQ(testing::ReadFileText(running_), testing::ReadFileText(new_exe_));
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"Launcher", "Launcher.started",
                                                   "Launcher_back_up", "Launcher_update.sh"}));
  EXPECT_EQ(server_->Requests(),
            (std::vector<std::string>{"/update/version.txt", "/update/launcher",
                                      "/update/launcher.sig"}));
}

TEST_F(UpdateIntegrationTest, SignatureByAnotherKeyIsRefusedAndNothingIsReplaced) {
  Publish("2.0", "other");
  LinuxPlatform linux_platform;
  ClientFileSystem files(work_dir_.string(), running_);
  RecordedExit processes;
  const UpdateChecker checker(ClientServices(linux_platform, files, processes),
                              ClientSettings(linux_platform));
  const std::string old_bytes = testing::ReadFileText(running_);

  const UpdateCheckReport report = checker.Check(UpdateScope::kInstall);

  EXPECT_EQ(report.result, UPD_EXE_FETCH_FAILED);
  EXPECT_FALSE(report.replacement_started);
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{"Launcher"});
  EXPECT_EQ(testing::ReadFileText(running_), old_bytes);
}

// A script that cannot be written leaves nothing to pile up at every start.
TEST_F(UpdateIntegrationTest, ScriptThatCannotBeWrittenTakesTheDownloadAlong) {
  Publish("2.0", "update");
  fs::create_directory(work_dir_ / "Launcher_update.sh");
  const std::string old_bytes = testing::ReadFileText(running_);

  const ChildResult run = RunLauncherTool({"update", running_, "--install"}, work_dir_);

  Json::Value json;
  EXPECT_TRUE(testing::ParseJson(run.out, json)) << run.out << run.err;
  EXPECT_EQ(json["result"].asInt(), UPD_SCRIPT_CREATE_FAILED);
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{"Launcher"});
  EXPECT_EQ(testing::ReadFileText(running_), old_bytes);
}

// The script's fixed name is no way to make the client write elsewhere: a link planted there
// goes, and the script is created anew.
TEST_F(UpdateIntegrationTest, LinkPlantedUnderTheScriptsNameIsNotWrittenThrough) {
  Publish("2.0", "update");
  const fs::path victim = temp_.path() / "victim";
  testing::WriteFileText(victim, "precious");
  fs::create_symlink(victim, work_dir_ / "Launcher_update.sh");

  const ChildResult run = RunLauncherTool({"update", "Launcher", "--install"}, work_dir_);

  EXPECT_EQ(run.exit_code, 0) << run.err;
  ASSERT_TRUE(WaitFor(running_ + ".started"));
  EXPECT_EQ(testing::ReadFileText(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(work_dir_ / "Launcher_update.sh"));
  EXPECT_EQ(testing::ReadFileText(running_), testing::ReadFileText(new_exe_));
}

// The version file is not signed: an attacker on the way can announce any version and serve
// an older release with its valid signature. What the release's own package declares decides.
TEST_F(UpdateIntegrationTest, OlderSignedReleaseUnderAHigherAnnouncedVersionIsRefused) {
  for (const char* packaged : {"0.9", "1.0"}) {
    SCOPED_TRACE(packaged);
    fs::remove(running_);
    Publish("99.0", "update", packaged);
    const std::string old_bytes = testing::ReadFileText(running_);

    const ChildResult run = RunLauncherTool({"update", running_, "--install"}, work_dir_);

    Json::Value json;
    EXPECT_TRUE(testing::ParseJson(run.out, json)) << run.out << run.err;
    EXPECT_TRUE(json["newer"].asBool());
    EXPECT_EQ(json["result"].asInt(), UPD_EXE_FETCH_FAILED);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"Launcher"});
    EXPECT_EQ(testing::ReadFileText(running_), old_bytes);
  }
}

TEST_F(UpdateIntegrationTest, ToolReportsAMissingVersionFileAndLeavesNothing) {
  Publish("2.0", "update");
  server_->SetFault("/update/version.txt", "404");

  const ChildResult run = RunLauncherTool({"update", running_, "--install"}, work_dir_);

  EXPECT_EQ(run.exit_code, 0);
  Json::Value json;
  EXPECT_TRUE(testing::ParseJson(run.out, json));
  EXPECT_EQ(json["local"].asString(), "1.0");
  EXPECT_TRUE(json["remote"].isNull());
  EXPECT_FALSE(json["newer"].asBool());
  EXPECT_EQ(json["result"].asInt(), UPD_VERSION_FETCH_FAILED);
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{"Launcher"});
}

// Two bytes a second never trip a stall time-out; the version file's deadline ends the check
// long before the minute the server would take.
TEST_F(UpdateIntegrationTest, TricklingVersionFileEndsAtItsDeadline) {
  Publish("2.0", "update");
  server_->SetFault("/update/version.txt", "trickle");
  const auto start = std::chrono::steady_clock::now();

  const ChildResult run = RunLauncherTool({"update", running_, "--install"}, work_dir_);

  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  Json::Value json;
  EXPECT_TRUE(testing::ParseJson(run.out, json));
  EXPECT_EQ(json["result"].asInt(), UPD_VERSION_FETCH_FAILED);
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{"Launcher"});
}

TEST_F(UpdateIntegrationTest, ToolWithoutInstallComparesOnly) {
  struct Case {
    const char* published;
    bool newer;
  };
  for (const Case& c : {Case{"2.0", true}, Case{"1.0", false}}) {
    SCOPED_TRACE(c.published);
    fs::remove(running_);
    Publish(c.published, "update");

    const ChildResult run = RunLauncherTool({"update", running_}, work_dir_);

    EXPECT_EQ(run.exit_code, 0);
    Json::Value json;
    EXPECT_TRUE(testing::ParseJson(run.out, json));
    EXPECT_EQ(json["local"].asString(), "1.0");
    EXPECT_EQ(json["remote"].asString(), c.published);
    EXPECT_EQ(json["newer"].asBool(), c.newer);
    EXPECT_EQ(json["result"].asInt(), UPD_UP_TO_DATE);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"Launcher"});
    EXPECT_EQ(server_->Requests(), std::vector<std::string>{"/update/version.txt"});
  }
}

// The packed client named on the command line is the one replaced, as if it ran the check.
TEST_F(UpdateIntegrationTest, ToolWithInstallReplacesTheClientAfterPrintingTheReport) {
  Publish("2.0", "update");
  const auto tool_before = testing::ReadFileText(LAUNCHER_TOOL_BINARY);
  const auto client_size = fs::file_size(running_);

  const ChildResult run = RunLauncherTool({"update", "Launcher", "--install"}, work_dir_);

  EXPECT_EQ(run.exit_code, 0) << run.err;
  Json::Value json;
  EXPECT_TRUE(testing::ParseJson(run.out, json));
  EXPECT_TRUE(json["newer"].asBool());
  EXPECT_EQ(json["result"].asInt(), UPD_UP_TO_DATE);
  ASSERT_TRUE(WaitFor(running_ + ".started"));
  EXPECT_EQ(fs::file_size(work_dir_ / "Launcher_back_up"), client_size);
  EXPECT_EQ(testing::ReadFileText(running_), testing::ReadFileText(new_exe_));
  EXPECT_EQ(testing::ReadFileText(LAUNCHER_TOOL_BINARY), tool_before);
}

}  // namespace
}  // namespace launcher
