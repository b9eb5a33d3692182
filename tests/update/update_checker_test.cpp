/*
 * Follows an update check from the version file to the started replacement script, on a fake
 * platform. Check fetches the version file, compares it with the local version and, with kInstall,
 * downloads the executable, verifies its signature and its packaged version, then writes and
 * starts the script. Tests publish answers or set up a failure, call Check, and read both the
 * report and what the fakes recorded. The working directory has to be set before a checker is
 * built, because the constructor reads it, while the answers need only be in place before Check.
 */
#include "update/update_checker.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake/fake_platform.h"
#include "support/packed_client.h"

namespace launcher {
namespace {

using platform::fake::FakePlatform;

constexpr char kVersionUrl[] = "http://update.test:8080/update/version.txt";
constexpr char kExeUrl[] = "http://update.test:8080/update/Launcher";
// A download is named by the tick count followed by the last part of its address. The fake's tick
// count gives the 1000 here, and the version file becomes /work/1000version.txt in the same way.
constexpr char kDownload[] = "/work/1000Launcher";
constexpr char kScript[] = "/work/update_script";

// A fresh fake world: a client in /opt/game whose working directory is /work.
struct UpdateWorld {
  // Must happen before MakeChecker: a checker built without a working directory fails at its first
  // fetch.
  UpdateWorld() {
    fake.files.set_current_directory("/work");
    fake.files.set_executable_path("/opt/game/Launcher");
  }

  // Takes the services separately so that a test can swap in its own file system or signing and
  // keep the rest of the fake.
  UpdateChecker MakeChecker(const platform::Services& services, std::string local_version = "1.0",
                            std::string server = "update.test") {
    return UpdateChecker(services, std::move(local_version), std::move(server), 8080,
                         "/update/version.txt", "/update/Launcher", "PUBLIC-KEY");
  }
  UpdateChecker MakeChecker(std::string local_version = "1.0") {
    return MakeChecker(fake.services(), std::move(local_version));
  }

  void PublishVersion(const std::string& body) { fake.http.Respond(kVersionUrl, 200, body); }
  // The version file announces 2.0; the release behind it declares `packaged` itself.
  void PublishExecutable(std::string_view packaged) {
    // The announced version is fixed while the packaged one varies, so a test can announce 2.0 and
    // deliver 0.9.
    PublishVersion("2.0\n");
    fake.http.Respond(kExeUrl, 200, testing::PackedClientOfVersion(packaged));
  }
  void PublishNewerExecutable() { PublishExecutable("2.0"); }

  FakePlatform fake;
};

// Inherits the world so that a test can use its members directly. Tests that need a clean state
// for each row build their own UpdateWorld instead.
class UpdateCheckerTest : public ::testing::Test, protected UpdateWorld {};

// Every way a check can end, with what it leaves in the fake file system.
TEST_F(UpdateCheckerTest, EachOutcomeGivesItsCodeAndLeavesOnlyWhatItShould) {
  struct Scenario {
    const char* name;
    std::function<void(UpdateWorld&)> setup;
    int code;
    std::vector<std::string> files_left;
  };
  // The rows go roughly from the first step of a check to the last. A row's code tells which step
  // stopped it, and its file list shows that the earlier steps were cleaned up.
  const Scenario scenarios[] = {
      {"version file 404",
       [](auto& t) { t.fake.http.Respond(kVersionUrl, 404, "gone"); },
       UPD_VERSION_FETCH_FAILED,
       {}},
      {"version server unreachable", [](auto&) {}, UPD_VERSION_FETCH_FAILED, {}},
      {"version transfer broken",
       [](auto& t) { t.fake.http.BreakAfter(kVersionUrl, 200, "2."); },
       UPD_VERSION_FETCH_FAILED,
       {}},
      {"version file cannot be created",
       [](auto& t) {
         t.PublishVersion("2.0");
         t.fake.files.FailCreation("/work/1000version.txt");
       },
       UPD_VERSION_FETCH_FAILED,
       {}},
      {"up to date", [](auto& t) { t.PublishVersion("1.0\r\n"); }, UPD_UP_TO_DATE, {}},
      {"older on the server", [](auto& t) { t.PublishVersion("0.9"); }, UPD_UP_TO_DATE, {}},
      {"executable 500",
       [](auto& t) {
         t.PublishVersion("2.0");
         t.fake.http.Respond(kExeUrl, 500, "oops");
       },
       UPD_EXE_FETCH_FAILED,
       {}},
      {"executable transfer broken",
       [](auto& t) {
         t.PublishVersion("2.0");
         t.fake.http.BreakAfter(kExeUrl, 200, "half");
       },
       UPD_EXE_FETCH_FAILED,
       {}},
      {"signature refused",
       [](auto& t) {
         t.PublishNewerExecutable();
         // The executable is complete and of the right version, so only the verdict can refuse it.
         t.fake.signing.set_verdict(false);
       },
       UPD_EXE_FETCH_FAILED,
       {}},
      // The version file is not signed, and a signature vouches for the publisher only: an
      // older signed release announced as 2.0 is refused by what its own package says.
      {"signed release older than the running client",
       [](auto& t) { t.PublishExecutable("0.9"); },
       UPD_EXE_FETCH_FAILED,
       {}},
      {"signed release of the running client's version",
       [](auto& t) { t.PublishExecutable("1.0"); },
       UPD_EXE_FETCH_FAILED,
       {}},
      {"signed release without a version",
       [](auto& t) { t.PublishExecutable(""); },
       UPD_EXE_FETCH_FAILED,
       {}},
      {"signed file that is no packed client",
       [](auto& t) {
         t.PublishVersion("2.0");
         t.fake.http.Respond(kExeUrl, 200, "not a client");
       },
       UPD_EXE_FETCH_FAILED,
       {}},
      // Someone else's file under the download's name is neither written nor removed.
      {"download's name taken",
       [](auto& t) {
         t.PublishNewerExecutable();
         t.fake.files.SetFile(kDownload, "someone else's");
       },
       UPD_EXE_FETCH_FAILED,
       {kDownload}},
      {"script refuses the paths",
       [](auto& t) {
         t.PublishNewerExecutable();
         // The download has already been verified at this point and must still be removed, as no
         // script will move it.
         t.fake.fake_update_script.set_refuse_paths(true);
       },
       UPD_SCRIPT_CREATE_FAILED,
       {}},
      {"script cannot be created",
       [](auto& t) {
         t.PublishNewerExecutable();
         t.fake.files.FailCreation(kScript);
       },
       UPD_SCRIPT_CREATE_FAILED,
       {}},
      {"script cannot be written",
       [](auto& t) {
         t.PublishNewerExecutable();
         // Here the script file exists before the write fails, so both it and the download have to
         // be removed.
         t.fake.files.FailWrites(kScript);
       },
       UPD_SCRIPT_CREATE_FAILED,
       {}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // A new world for each row, since answers, failures and files would otherwise carry over. The
    // fixture's own world is not used here.
    UpdateWorld world;
    scenario.setup(world);

    const UpdateCheckReport report = world.MakeChecker().Check(UpdateScope::kInstall);

    EXPECT_EQ(report.result, scenario.code);
    EXPECT_FALSE(report.replacement_started);
    EXPECT_EQ(world.fake.files.Paths(), scenario.files_left);
    // A verified download that is refused is let go, so that it can be removed.
    EXPECT_EQ(world.fake.signing.held(), "");
    EXPECT_TRUE(world.fake.processes.starts().empty());
    EXPECT_TRUE(world.fake.processes.exits().empty());
  }
}

TEST_F(UpdateCheckerTest, NewerVersionIsDownloadedVerifiedAndSwappedByTheScript) {
  PublishNewerExecutable();
  const UpdateCheckReport report = MakeChecker().Check(UpdateScope::kInstall);

  // The code is the same as when there was nothing to install; replacement_started is what tells
  // the two apart.
  EXPECT_EQ(report.result, UPD_UP_TO_DATE);
  EXPECT_EQ(report.download, kDownload);
  EXPECT_TRUE(report.replacement_started);
  // Ending the process is the caller's.
  EXPECT_TRUE(fake.processes.exits().empty());
  ASSERT_EQ(fake.processes.starts().size(), 1u);
  const auto started = fake.processes.starts()[0];
  EXPECT_EQ(started.command.program, "run-script");
  EXPECT_EQ(started.command.arguments, std::vector<std::string>{kScript});
  EXPECT_TRUE(started.options.hidden);
  EXPECT_TRUE(started.options.idle_priority);
  // The download must still be there after Check, because the script moves it only once it runs.
  EXPECT_EQ(fake.files.File(kDownload), testing::PackedClientOfVersion("2.0"));
  // The fake script writes its two paths out plainly, which shows that the executable comes first
  // and the download second.
  EXPECT_EQ(fake.files.FileText(kScript),
            "replace /opt/game/Launcher\nwith " + std::string(kDownload) + "\n");
  // The version file is missing from this list: it is removed once it has been read.
  EXPECT_EQ(fake.files.Paths(), (std::vector<std::string>{kDownload, kScript}));

  ASSERT_EQ(fake.signing.checks().size(), 1u);
  const auto check = fake.signing.checks()[0];
  EXPECT_EQ(check.file, kDownload);
  EXPECT_EQ(check.public_key, "PUBLIC-KEY");
  // The verifier is offered a way to fetch a separate signature file. This one does not use it, so
  // only two requests follow.
  EXPECT_TRUE(check.offered_companion);
  // Held until the script has moved it.
  EXPECT_EQ(fake.signing.held(), kDownload);

  ASSERT_EQ(fake.http.requests().size(), 2u);
  for (const platform::HttpRequest& request : fake.http.requests()) EXPECT_TRUE(request.reload);
  EXPECT_EQ(fake.http.requested_urls(), (std::vector<std::string>{kVersionUrl, kExeUrl}));
}

TEST_F(UpdateCheckerTest, DownloadsAreNamedAfterTheTickAsASignedNumber) {
  // As a signed 32-bit number 0xFFFFFFFF is -1, and the minus sign ends up in the file names.
  fake.processes.set_tick_count(0xFFFFFFFFu);
  PublishNewerExecutable();
  MakeChecker().Check(UpdateScope::kInstall);

  // The version file does not outlive the check, so its name can only be seen among the removals,
  // where it comes first.
  EXPECT_EQ(fake.files.removals().front(), "/work/-1version.txt");
  EXPECT_EQ(fake.files.Paths(), (std::vector<std::string>{"/work/-1Launcher", kScript}));
}

TEST_F(UpdateCheckerTest, DownloadsGoWhereTheWorkingDirectoryWasAndTheScriptWhereItIsNow) {
  PublishNewerExecutable();
  // Built before the directory changes: the checker keeps /work for its downloads, but asks again
  // for the current directory when it writes the script.
  const UpdateChecker checker = MakeChecker();
  EXPECT_EQ(checker.work_dir(), "/work");
  fake.files.set_current_directory("/moved");

  checker.Check(UpdateScope::kInstall);

  EXPECT_EQ(fake.files.Paths(), (std::vector<std::string>{"/moved/update_script", kDownload}));
}

TEST_F(UpdateCheckerTest, UnreadableWorkingDirectoryRefusesTheStepThatNeedsIt) {
  fake.files.set_current_directory("");
  PublishNewerExecutable();
  // Built while the directory cannot be read, so it has no place for downloads and fails before
  // any request.
  const UpdateChecker without_work_dir = MakeChecker();
  EXPECT_EQ(without_work_dir.Check(UpdateScope::kInstall).result, UPD_VERSION_FETCH_FAILED);
  EXPECT_TRUE(fake.http.requests().empty());

  fake.files.set_current_directory("/work");
  const UpdateChecker checker = MakeChecker();
  // This checker already holds /work, so both downloads succeed and the first step to miss the
  // directory is the script. The verified download must then be removed.
  fake.files.set_current_directory("");
  EXPECT_EQ(checker.Check(UpdateScope::kInstall).result, UPD_SCRIPT_CREATE_FAILED);
  EXPECT_TRUE(fake.files.Paths().empty());
}

TEST_F(UpdateCheckerTest, EmptyServerFailsTheVersionFetchWithoutARequest) {
  const UpdateChecker checker = MakeChecker(fake.services(), "1.0", "");
  EXPECT_EQ(checker.Check(UpdateScope::kInstall).result, UPD_VERSION_FETCH_FAILED);
  EXPECT_TRUE(fake.http.requests().empty());
}

// Only opening for reading fails. Files can still be created, written and removed, so the fetch
// succeeds and the check stops at the next step.
class UnreadableFileSystem : public platform::fake::FakeFileSystem {
 public:
  std::unique_ptr<platform::InputFile> OpenForReading(const std::string&) override {
    return nullptr;
  }
};

TEST_F(UpdateCheckerTest, VersionFileThatDoesNotOpenIsDeleted) {
  UnreadableFileSystem files;
  // A file system apart from the fixture's, so it needs its own working directory.
  files.set_current_directory("/work");
  PublishVersion("2.0");
  const UpdateChecker checker = MakeChecker(WithParts(fake.services(), files, fake.signing));

  // The transfer itself went well, hence a code of its own rather than the one for a failed fetch.
  EXPECT_EQ(checker.Check(UpdateScope::kInstall).result, UPD_VERSION_OPEN_FAILED);

  EXPECT_EQ(files.removals(), std::vector<std::string>{"/work/1000version.txt"});
  EXPECT_TRUE(files.Paths().empty());
}

TEST_F(UpdateCheckerTest, ComparesTheFirstTwoNumbersOfTheFirstLine) {
  struct Case {
    const char* local;
    std::string file;
    std::string remote_line;
    bool newer;
  };
  // The parts are compared as numbers, so 1.10 is newer than 1.9, and a third part is ignored.
  // Missing parts count as 0: an empty local version is older than 0.1 but not than 0.0, and an
  // empty first line is newer than -1.0 or 0.-1. A NUL ends the line. In the last row the 126
  // zeros give 0; reading on would give 9.9 and report a newer version.
  const Case cases[] = {
      {"1.9", "2.0", "2.0", true},
      {"1.9", "1.10", "1.10", true},
      {"1.10", "1.9", "1.9", false},
      {"1.2.9", "1.2.10", "1.2.10", false},
      {"1.0", "1.0", "1.0", false},
      {"", "0.1", "0.1", true},
      {"", "0.0", "0.0", false},
      {"1.9", "2.0\r\n0.1\n", "2.0", true},
      {"1.9", "1.9\r\n9.9\n", "1.9", false},
      {"1.0", "\n9.9\n", "", false},
      {"-1.0", "\r\n9.9", "", true},
      {"0.-1", "", "", true},
      {"1.0", std::string("2.0\0ignored", 11), "2.0", true},
      // The line holds at most 126 characters; the rest is never read.
      {"1.0", std::string(126, '0') + "9.9", std::string(126, '0'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.local) + " vs " + c.file);
    // The rows share one world and one file name. A version file left by one row would stand in
    // the way of the next, as a taken name makes a download fail.
    fake.http.Respond(kVersionUrl, 200, c.file);
    const UpdateCheckReport report = MakeChecker(c.local).Check(UpdateScope::kCompareOnly);
    // Comparing gives this code even when the server has something newer; that is reported in
    // `newer` alone.
    EXPECT_EQ(report.result, UPD_UP_TO_DATE);
    EXPECT_EQ(report.remote_version, c.remote_line);
    EXPECT_EQ(report.newer, c.newer);
    EXPECT_FALSE(report.replacement_started);
  }
  // Comparing never goes further than the version file.
  EXPECT_TRUE(fake.files.Paths().empty());
  for (const std::string& url : fake.http.requested_urls()) EXPECT_EQ(url, kVersionUrl);
}

TEST_F(UpdateCheckerTest, FailedVersionFetchReportsNoRemoteVersion) {
  fake.http.Respond(kVersionUrl, 404, "");
  const UpdateCheckReport report = MakeChecker().Check(UpdateScope::kCompareOnly);
  EXPECT_EQ(report.result, UPD_VERSION_FETCH_FAILED);
  // No value at all, unlike a version file with an empty first line, which reports an empty
  // string.
  EXPECT_FALSE(report.remote_version.has_value());
  EXPECT_FALSE(report.newer);
}

TEST_F(UpdateCheckerTest, TakesItsSettingsFromTheConfiguration) {
  GlobalSettings settings;
  settings.version = "3.1";
  settings.server = "HTTP://cfg.test";
  settings.versionUrl = "/v";
  settings.exeUrl = "/e";
  settings.updatePublicKey = "KEY";
  const UpdateChecker checker(fake.services(), settings);
  EXPECT_EQ(checker.local_version(), "3.1");
  EXPECT_EQ(checker.server(), "HTTP://cfg.test");
  EXPECT_EQ(checker.port(), 80);
  EXPECT_EQ(checker.version_path(), "/v");
  EXPECT_EQ(checker.exe_path(), "/e");
  EXPECT_EQ(checker.update_public_key(), "KEY");

  checker.Check(UpdateScope::kCompareOnly);
  // The server's own scheme is kept as it is spelled, and the port is written out even when it is
  // the default.
  EXPECT_EQ(fake.http.requested_urls(), std::vector<std::string>{"HTTP://cfg.test:80/v"});
}

// Without a port key the scheme decides; a port key, whatever its value, wins.
TEST(UpdateCheckerPortTest, HttpsServerWithoutAPortIsAskedOn443) {
  struct PortCase {
    const char* server;
    bool port_given;
    int port;
    const char* version_url;
  };
  const PortCase cases[] = {
      {"https://cfg.test", false, 80, "https://cfg.test:443/v"},
      {"HTTPS://cfg.test", false, 80, "HTTPS://cfg.test:443/v"},
      {"https://cfg.test", true, 8443, "https://cfg.test:8443/v"},
      {"https://cfg.test", true, 80, "https://cfg.test:80/v"},
      {"cfg.test", false, 80, "http://cfg.test:80/v"},
      {"http://cfg.test", true, 8080, "http://cfg.test:8080/v"},
  };
  for (const PortCase& expected : cases) {
    FakePlatform fake;
    // Without a working directory the check would fail before sending the request whose address is
    // compared below.
    fake.files.set_current_directory("/work");
    GlobalSettings settings;
    settings.server = expected.server;
    settings.port = expected.port;
    settings.portGiven = expected.port_given;
    settings.versionUrl = "/v";
    UpdateChecker(fake.services(), settings).Check(UpdateScope::kCompareOnly);
    EXPECT_EQ(fake.http.requested_urls(), std::vector<std::string>{expected.version_url})
        << expected.server << " " << expected.port_given;
  }
}

// A detached-signature scheme: it asks for the companion file and checks what came back.
class CompanionSigning : public platform::CodeSigning {
 public:
  bool VerifyUpdate(const std::string&, const platform::UpdateSignatureSource& source) override {
    // The suffix is appended to the executable's address. The result is kept so that a test can
    // tell a companion that was wrong from one that never arrived.
    companion = source.fetch_companion(".sig");
    return companion.has_value() && *companion == std::vector<uint8_t>{'s', 'i', 'g'};
  }
  std::optional<std::vector<uint8_t>> companion;
};

TEST_F(UpdateCheckerTest, SignatureCompanionIsFetchedBesideTheExecutableAndRemoved) {
  struct Case {
    const char* name;
    std::function<void(platform::fake::FakeHttpClient&)> publish;
    int code;
    bool companion_read;
  };
  const std::string sig_url = std::string(kExeUrl) + ".sig";
  // The 404 row carries the right bytes, so only its status can refuse it. The 4097 bytes of the
  // last row are over the companion's size limit, so the verifier gets nothing rather than a cut
  // file.
  const Case cases[] = {
      {"signature served", [&](auto& http) { http.Respond(sig_url, 200, "sig"); }, UPD_UP_TO_DATE,
       true},
      {"wrong signature", [&](auto& http) { http.Respond(sig_url, 200, "bad"); },
       UPD_EXE_FETCH_FAILED, true},
      {"signature missing", [&](auto& http) { http.Respond(sig_url, 404, "sig"); },
       UPD_EXE_FETCH_FAILED, false},
      {"signature too large",
       [&](auto& http) { http.Respond(sig_url, 200, std::string(4097, 's')); },
       UPD_EXE_FETCH_FAILED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateWorld world;
    CompanionSigning signing;
    world.PublishNewerExecutable();
    c.publish(world.fake.http);
    // Replaces only the signing; the files and the HTTP answers stay those of this row's world.
    const platform::Services services = WithParts(world.fake.services(), world.fake.files, signing);

    const UpdateCheckReport report = world.MakeChecker(services).Check(UpdateScope::kInstall);

    EXPECT_EQ(report.result, c.code);
    EXPECT_EQ(report.replacement_started, c.code == UPD_UP_TO_DATE);
    // Failing rows share one code, so this is what separates a signature that was read and
    // rejected from one that was not delivered.
    EXPECT_EQ(signing.companion.has_value(), c.companion_read);
    // The companion is stored beside the download only while it is fetched and must be gone
    // whatever the verdict.
    EXPECT_FALSE(world.fake.files.Exists("/work/1000Launcher.sig"));
    EXPECT_EQ(world.fake.files.Exists(kDownload), c.code == UPD_UP_TO_DATE);
    // The signature is asked for last, after the executable it belongs to.
    EXPECT_EQ(world.fake.http.requested_urls().back(), sig_url);
  }
}

}  // namespace
}  // namespace launcher
