#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "package/launcher_config.h"
#include "platform/linux/linux_platform.h"
#include "platform_api/platform_api_client.h"
#include "support/demo_platform_process.h"
#include "support/temp_dir.h"

extern char** environ;

namespace launcher::testing {
namespace {

using platform::linux_backend::HttpTimeouts;
using platform::linux_backend::LinuxPlatform;

constexpr char kGameAddress[] = "http://127.0.0.1/game/play?user=demo&skey=42&t=1";
constexpr char kUserName[] = "逍遥剑客";
constexpr char kServerName[] = "青龙一区";

// The signed queries for platform demo, gkey g1, skey s42 and the secret demo-secret.
constexpr char kUserNameTarget[] =
    "/api/?platform=demo&gkey=g1&skey=s42&type=1&sign=1ee742e9f6bb0ede3212c7669947970c";
constexpr char kServerNameTarget[] = "/api/42";
constexpr char kChatTarget[] =
    "/api/?platform=demo&gkey=g1&skey=s42&type=2&sign=d8f38d9bf57ea93ee332ed2acc57cd39";

GlobalSettings DemoSettings(const DemoPlatformProcess& server) {
  GlobalSettings settings;
  settings.urlplatform = server.base_url() + "/api/";
  settings.platform = "demo";
  settings.gkey = "g1";
  settings.skey = "s1";
  settings.sign = "demo-secret";
  return settings;
}

// The client over real HTTP, as the game window uses it, against one demo platform.
struct LiveClient {
  explicit LiveClient(const DemoPlatformProcess& server, HttpTimeouts timeouts = {})
      : linux(timeouts),
        settings(DemoSettings(server)),
        services(linux.services()),
        client(services, settings) {
    client.ExtractServerKey(kGameAddress);
  }

  LinuxPlatform linux;
  GlobalSettings settings;
  platform::Services services;
  PlatformApiClient client;
};

TEST(PlatformApiIntegrationTest, SignedQueriesArriveByteForByteAndTheRepliesAreRead) {
  const DemoPlatformProcess server;
  LiveClient live(server);
  EXPECT_EQ(live.client.QueryUserName(), kUserName);
  EXPECT_EQ(live.client.QueryServerName(), kServerName);
  EXPECT_EQ(live.client.QueryGsChatAddress(), server.base_url() + "/gm/chat");
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>{kUserNameTarget, kServerNameTarget, kChatTarget}));
}

TEST(PlatformApiIntegrationTest, AWrongSecretGetsNoSignedResult) {
  const DemoPlatformProcess server({"--secret", "another-secret"});
  LiveClient live(server);
  EXPECT_FALSE(live.client.QueryUserName());
  EXPECT_FALSE(live.client.QueryGsChatAddress());
  EXPECT_EQ(live.client.QueryServerName(), kServerName);  // not signed
}

TEST(PlatformApiIntegrationTest, AnUnknownServerKeyGetsNoServerName) {
  const DemoPlatformProcess server;
  LiveClient live(server);
  live.client.ExtractServerKey("http://127.0.0.1/game/play?skey=99&t=1");
  EXPECT_FALSE(live.client.QueryServerName());
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/api/99"});
}

struct FaultCase {
  const char* path;
  const char* kind;
  bool signed_results;  // user name and chat address
  bool server_name;
};

TEST(PlatformApiIntegrationTest, FaultyRepliesGiveNoResultAndNothingElse) {
  const FaultCase cases[] = {
      {"/api/", "404", false, true},     {"/api/", "500", false, true},
      {"/api/", "notjson", false, true}, {"/api/42", "404", true, false},
      {"/api/42", "500", true, false},   {"/api/42", "notjson", true, false},
  };
  const DemoPlatformProcess server;
  LiveClient live(server);
  for (const FaultCase& c : cases) {
    const std::string name = std::string(c.path) + " " + c.kind;
    server.SetFault(c.path, c.kind);
    EXPECT_EQ(live.client.QueryUserName().has_value(), c.signed_results) << name;
    EXPECT_EQ(live.client.QueryServerName().has_value(), c.server_name) << name;
    EXPECT_EQ(live.client.QueryGsChatAddress().has_value(), c.signed_results) << name;
    server.SetFault(c.path, "none");
  }
}

TEST(PlatformApiIntegrationTest, ABadStatusFailsWithTheRequestsText) {
  const DemoPlatformProcess server({"--fault", "/api/=500"});
  LiveClient live(server);
  EXPECT_FALSE(live.client.QueryUserName());
  EXPECT_EQ(live.client.LastFailure(), "访问用户名url失败");
}

TEST(PlatformApiIntegrationTest, AServerThatNeverAnswersCannotHangTheRequest) {
  const DemoPlatformProcess server({"--fault", "/api/42=slow"});
  LiveClient live(server, {.connect = std::chrono::seconds(5), .stall = std::chrono::seconds(1)});
  EXPECT_FALSE(live.client.QueryServerName());
  EXPECT_EQ(live.client.QueryUserName(), kUserName);
}

struct ServedFile {
  const char* path;
  int status;
  std::string must_contain;
};

TEST(DemoPlatformTest, ServesItsPagesAndUpdateFiles) {
  const TempDir directory;
  WriteFileText(directory.path() / "launcher", "new executable");
  const DemoPlatformProcess server(
      {"--update-version", "1.2", "--update-exe", directory / "launcher"});
  const ServedFile files[] = {
      {"/", 200, "/game/play?user=demo&amp;skey=42&amp;t=1"},
      {"/login.html", 200, "<form action=\"/game/play\""},
      {"/game/play?user=demo&skey=42&t=1", 200, "<html"},
      {"/gm/chat", 200, "<html"},
      {"/update/version.txt", 200, "1.2\r\n"},
      {"/update/launcher", 200, "new executable"},
      {"/update/launcher.sig", 404, ""},
  };
  httplib::Client http("127.0.0.1", server.port());
  for (const ServedFile& file : files) {
    const auto reply = http.Get(file.path);
    ASSERT_TRUE(reply) << file.path;
    EXPECT_EQ(reply->status, file.status) << file.path;
    EXPECT_NE(reply->body.find(file.must_contain), std::string::npos) << file.path;
  }
}

struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs a real program and collects its standard output.
ProgramRun RunProgram(std::vector<std::string> words) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  ProgramRun run;
  char buffer[4096];
  for (ssize_t got; (got = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    run.out.append(buffer, static_cast<size_t>(got));
  }
  close(pipe_fds[0]);
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  return run;
}

// The Linux client packed with a skin whose only file is a cg.txt for this demo platform.
std::string PackClientFor(const DemoPlatformProcess& server, const TempDir& directory) {
  std::filesystem::create_directories(directory.path() / "skin" / "config");
  WriteFileText(directory.path() / "skin" / "config" / "cg.txt",
                "[global]\n"
                "gameheader=/game/play\n"
                "linkCount=1\n"
                "urlplatform=" +
                    server.base_url() +
                    "/api/\n"
                    "platform=demo\n"
                    "gkey=g1\n"
                    "skey=s1\n"
                    "sign=demo-secret\n"
                    "[link1]\n"
                    "url=" +
                    server.base_url() + "/\n");
  const std::string packed = directory / "client";
  const ProgramRun pack =
      RunProgram({LAUNCHER_TOOL_BINARY, "pack", LAUNCHER_BINARY, directory / "skin", "-o", packed});
  EXPECT_EQ(pack.status, 0) << pack.out;
  return packed;
}

Json::Value ParseJson(const std::string& text) {
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream in(text);
  EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << errors << text;
  return root;
}

TEST(PlatformCommandTest, MakesTheGameWindowsRequestsInItsOrder) {
  const DemoPlatformProcess server;
  const TempDir directory;
  const std::string client = PackClientFor(server, directory);
  const ProgramRun run = RunProgram({LAUNCHER_TOOL_BINARY, "platform", client, kGameAddress});
  ASSERT_EQ(run.status, 0) << run.out;
  const Json::Value report = ParseJson(run.out);
  EXPECT_EQ(report["skey"], "s42");
  EXPECT_EQ(report["userName"], kUserName);
  EXPECT_EQ(report["serverName"], kServerName);
  EXPECT_EQ(report["chatAddress"], server.base_url() + "/gm/chat");
  const std::vector<std::string> targets = {kUserNameTarget, kServerNameTarget, kChatTarget};
  ASSERT_EQ(report["requests"].size(), targets.size());
  for (Json::ArrayIndex i = 0; i < targets.size(); ++i) {
    EXPECT_EQ(report["requests"][i], server.base_url() + targets[i]);
  }
  EXPECT_EQ(server.Requests(), targets);
  EXPECT_EQ(run.out.find("demo-secret"), std::string::npos);
}

TEST(PlatformCommandTest, RequestsWithoutResultsAreNullAndTheCommandStillSucceeds) {
  const DemoPlatformProcess server({"--fault", "/api/=404"});
  const TempDir directory;
  const std::string client = PackClientFor(server, directory);
  const ProgramRun run =
      RunProgram({LAUNCHER_TOOL_BINARY, "platform", client, "http://127.0.0.1/game/play?skey=42"});
  ASSERT_EQ(run.status, 0) << run.out;
  const Json::Value report = ParseJson(run.out);
  EXPECT_EQ(report["skey"], "s1");  // a key at the very end is not taken
  EXPECT_TRUE(report["userName"].isNull());
  EXPECT_TRUE(report["serverName"].isNull());  // nothing but the bare platform address
  EXPECT_TRUE(report["chatAddress"].isNull());
  EXPECT_EQ(report["requests"].size(), 3u);
}

TEST(PlatformCommandTest, AnExecutableWithoutAPackageFails) {
  const ProgramRun run =
      RunProgram({LAUNCHER_TOOL_BINARY, "platform", LAUNCHER_BINARY, kGameAddress});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace launcher::testing
