/*
 * Runs the update check against fake platform services. A test first publishes the server's
 * replies, then runs the worker to its end, which leaves one report in the user interface's
 * mailbox. Nothing is installed until the test calls RunPosted, which carries out the report on
 * the test's own thread. The assertions then read the files, process starts and exit codes that
 * the fakes recorded.
 */
#include "update/update_worker.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake/fake_platform.h"
#include "support/fake/fake_window_system.h"
#include "support/packed_client.h"

namespace launcher {
namespace {

using platform::fake::FakePlatform;
using platform::fake::FakeWindowSystem;

constexpr char kVersionUrl[] = "http://update.test:80/update/version.txt";
constexpr char kExeUrl[] = "http://update.test:80/update/Launcher";
// Both files are expected in the current directory, /work, not beside the running executable in
// /opt/game.
constexpr char kDownload[] = "/work/1000Launcher";
constexpr char kScript[] = "/work/update_script";

// The client's world: /opt/game/Launcher running in /work, its update server, the mailbox.
class UpdateWorkerTest : public ::testing::Test {
 protected:
  UpdateWorkerTest() {
    fake_.files.set_current_directory("/work");
    fake_.files.set_executable_path("/opt/game/Launcher");
    settings_.server = "update.test";
    settings_.version = "1.0";
    settings_.versionUrl = "/update/version.txt";
    settings_.exeUrl = "/update/Launcher";
  }

  void PublishNewerExecutable() {
    // The version text ends in a newline that must not disturb the comparison. The package
    // declares the same 2.0, which is above the running 1.0, so neither version check stops the
    // update.
    fake_.http.Respond(kVersionUrl, 200, "2.0\n");
    fake_.http.Respond(kExeUrl, 200, testing::PackedClientOfVersion("2.0"));
  }

  // One check run to its end on the worker's thread; its report waits in the mailbox.
  void RunCheck(std::function<bool()> may_install) {
    // The worker is gone when this returns, so a test that calls RunPosted afterwards also shows
    // that the report does not need it.
    UpdateWorker worker(services_, ui_, std::move(may_install));
    worker.Start(settings_);
    worker.Join();
  }

  FakePlatform fake_;
  // Built from fake_, so it has to stay declared after it: members are initialised in the order of
  // their declaration.
  platform::Services services_ = fake_.services();
  FakeWindowSystem ui_;
  GlobalSettings settings_;
};

TEST_F(UpdateWorkerTest, WorkerOnlyDownloadsAndVerifiesAndReportsThroughTheMailbox) {
  PublishNewerExecutable();
  RunCheck([] { return true; });

  EXPECT_EQ(ui_.posted_count(), 1u);
  // The verified download is the only file so far; the script, the process start and the exit wait
  // for the report.
  EXPECT_EQ(fake_.files.Paths(), std::vector<std::string>{kDownload});
  EXPECT_EQ(fake_.signing.checks().size(), 1u);
  EXPECT_TRUE(fake_.processes.starts().empty());
  EXPECT_TRUE(fake_.processes.exits().empty());
}

TEST_F(UpdateWorkerTest, WhileTheLauncherIsOpenTheUserInterfaceThreadSwapsAndEnds) {
  PublishNewerExecutable();
  RunCheck([] { return true; });

  EXPECT_EQ(ui_.RunPosted(), 1u);

  EXPECT_EQ(fake_.files.Paths(), (std::vector<std::string>{kDownload, kScript}));
  // Asserted rather than expected, because the next line indexes the first start.
  ASSERT_EQ(fake_.processes.starts().size(), 1u);
  EXPECT_EQ(fake_.processes.starts()[0].command.arguments, std::vector<std::string>{kScript});
  EXPECT_EQ(fake_.processes.exits(), std::vector<int>{0});
}

TEST_F(UpdateWorkerTest, OnceTheLauncherHasClosedNothingIsInstalledAndTheDownloadGoes) {
  PublishNewerExecutable();
  // Captured by reference, so the answer can change between the check and the report. It is true
  // throughout the check, so only a question asked while the report runs can see false.
  bool launcher_open = true;
  RunCheck([&] { return launcher_open; });
  // The game window opened before the mailbox ran the report.
  launcher_open = false;

  ui_.RunPosted();

  EXPECT_TRUE(fake_.files.Paths().empty());
  EXPECT_EQ(fake_.signing.held(), "");
  EXPECT_TRUE(fake_.processes.starts().empty());
  EXPECT_TRUE(fake_.processes.exits().empty());
}

TEST_F(UpdateWorkerTest, ScriptThatCannotBeWrittenTakesTheDownloadAlongAndTheClientRuns) {
  PublishNewerExecutable();
  // The download has already been verified when this failure strikes. It must be removed all the
  // same, and no exit may be recorded, so the running client carries on.
  fake_.files.FailCreation(kScript);
  RunCheck([] { return true; });

  ui_.RunPosted();

  EXPECT_TRUE(fake_.files.Paths().empty());
  EXPECT_TRUE(fake_.processes.exits().empty());
}

TEST_F(UpdateWorkerTest, ResultsWithoutADownloadChangeNothing) {
  struct Case {
    const char* name;
    const char* version_file;  // null: the server answers 404
    bool signature_verifies;
    const char* packaged = "2.0";  // the version the release declares itself
  };
  // The rows stop at different points: 1.0 is not newer than the running 1.0, a 404 gives no
  // version, and a bad signature refuses the file. In the last row the server promises 2.0 and the
  // signature verifies, but the package itself declares 0.9, which is below 1.0.
  const Case cases[] = {
      {"up to date", "1.0", true},
      {"version file missing", nullptr, true},
      {"signature refused", "2.0", false},
      {"signed release older than the running client", "2.0", true, "0.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh fakes for each row, so that no file, reply or posted report carries over from the row
    // before.
    FakePlatform fake;
    fake.files.set_current_directory("/work");
    fake.files.set_executable_path("/opt/game/Launcher");
    fake.http.Respond(kVersionUrl, c.version_file ? 200 : 404,
                      c.version_file ? c.version_file : "");
    fake.http.Respond(kExeUrl, 200, testing::PackedClientOfVersion(c.packaged));
    fake.signing.set_verdict(c.signature_verifies);
    FakeWindowSystem ui;
    {
      // There is no Join here: the end of the block destroys the worker, which waits for the
      // check, so the report is posted before RunPosted looks for it.
      UpdateWorker worker(fake.services(), ui, [] { return true; });
      worker.Start(settings_);
    }

    EXPECT_EQ(ui.RunPosted(), 1u);

    EXPECT_TRUE(fake.files.Paths().empty());
    EXPECT_TRUE(fake.processes.starts().empty());
    EXPECT_TRUE(fake.processes.exits().empty());
  }
}

TEST_F(UpdateWorkerTest, ChecksOncePerWorkerOnItsOwnCopyOfTheSettings) {
  PublishNewerExecutable();
  {
    UpdateWorker worker(services_, ui_, [] { return false; });
    worker.Start(settings_);
    // The first check may still be running here. The requested URLs must all name the old server,
    // which holds only if Start took a copy and the second Start began no new check.
    settings_.server = "elsewhere.test";
    worker.Start(settings_);
  }  // the destructor joins

  EXPECT_EQ(ui_.posted_count(), 1u);
  EXPECT_EQ(fake_.http.requested_urls(), (std::vector<std::string>{kVersionUrl, kExeUrl}));
  // The report outlives the worker.
  ui_.RunPosted();
  EXPECT_TRUE(fake_.files.Paths().empty());
}

}  // namespace
}  // namespace launcher
