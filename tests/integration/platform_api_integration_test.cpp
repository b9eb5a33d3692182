/*
 * Runs the platform client against a demo platform process over real HTTP, first through the
 * client class and then through the launcher tool's platform command. The class tests share
 * LiveClient, which takes the server key from a game address before any query, since that key is
 * part of the requests. The server's request log then shows what was sent, and its faults show how
 * a bad reply becomes a missing result. The command tests pack a client whose configuration points
 * at the running server, so the server has to start before the packing.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "linux/linux_platform.h"
#include "package/launcher_config.h"
#include "platform_api/platform_api_client.h"
#include "support/demo_platform_process.h"
#include "support/demo_settings.h"
#include "support/json_document.h"
#include "support/launcher_tool_run.h"
#include "support/temp_dir.h"

namespace launcher::testing {
namespace {

using platform::HttpTimeouts;
using platform::linux_backend::LinuxPlatform;

// The key's value is followed by another parameter on purpose: a key at the very end of the
// address is not taken.
constexpr char kGameAddress[] = "http://127.0.0.1/game/play?user=demo&skey=42&t=1";
constexpr char kUserName[] = "逍遥剑客";
constexpr char kServerName[] = "青龙一区";

// The signed queries for platform demo, gkey g1, skey s42 and the secret demo-secret.
constexpr char kUserNameTarget[] =
    "/api/?platform=demo&gkey=g1&skey=s42&type=1&sign=1ee742e9f6bb0ede3212c7669947970c";
// The server name is asked for by path, with the bare number from the address and no signature,
// while the signed queries carry the same key as s42.
constexpr char kServerNameTarget[] = "/api/42";
constexpr char kChatTarget[] =
    "/api/?platform=demo&gkey=g1&skey=s42&type=2&sign=d8f38d9bf57ea93ee332ed2acc57cd39";

// The client over real HTTP, as the game window uses it, against one demo platform.
struct LiveClient {
  explicit LiveClient(const DemoPlatformProcess& server, HttpTimeouts timeouts = {})
      : linux(timeouts),
        settings(DemoPlatformSettings(server.base_url() + "/api/")),
        services(linux.services()),
        client(services, settings) {
    // Without this the queries would not carry the address's key, and the expected targets would
    // not match.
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
  // The chat address is built from what the server replies, so it has the port this process
  // happened to get.
  EXPECT_EQ(live.client.QueryGsChatAddress(), server.base_url() + "/gm/chat");
  // The whole log is compared, so an extra request, a changed order or a different escaping fails
  // as well.
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>{kUserNameTarget, kServerNameTarget, kChatTarget}));
}

TEST(PlatformApiIntegrationTest, TheChatAddressNamesTheChatHostOnTheServersPort) {
  // Only the host in the reply changes; the client still sends its request to the server's own
  // address.
  const DemoPlatformProcess server({"--chat-host", "chat.api.test"});
  LiveClient live(server);
  EXPECT_EQ(live.client.QueryGsChatAddress(),
            "http://chat.api.test:" + std::to_string(server.port()) + "/gm/chat");
}

TEST(PlatformApiIntegrationTest, AWrongSecretGetsNoSignedResult) {
  // The server checks signatures with a secret other than the client's, so both signed queries
  // fail.
  const DemoPlatformProcess server({"--secret", "another-secret"});
  LiveClient live(server);
  EXPECT_FALSE(live.client.QueryUserName());
  EXPECT_FALSE(live.client.QueryGsChatAddress());
  EXPECT_EQ(live.client.QueryServerName(), kServerName);  // not signed
}

TEST(PlatformApiIntegrationTest, AnUnknownServerKeyGetsNoServerName) {
  const DemoPlatformProcess server;
  LiveClient live(server);
  // A second call replaces the key that LiveClient took from the game address.
  live.client.ExtractServerKey("http://127.0.0.1/game/play?skey=99&t=1");
  EXPECT_FALSE(live.client.QueryServerName());
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/api/99"});
}

// The flags tell which queries still give a result while the fault is set on the path.
struct FaultCase {
  const char* path;
  const char* kind;
  bool signed_results;  // user name and chat address
  bool server_name;
};

TEST(PlatformApiIntegrationTest, FaultyRepliesGiveNoResultAndNothingElse) {
  // The user name and the chat address share the path /api/ and fail together; the server name has
  // its own path, so a fault on one side must leave the other working.
  const FaultCase cases[] = {
      {"/api/", "404", false, true},      {"/api/", "500", false, true},
      {"/api/", "notjson", false, true},  {"/api/42", "404", true, false},
      {"/api/42", "500", true, false},    {"/api/42", "notjson", true, false},
      {"/api/", "deepjson", false, true}, {"/api/42", "deepjson", true, false},
  };
  const DemoPlatformProcess server;
  // One client goes through all the cases, which also shows that a failed reply does not spoil the
  // queries after it.
  LiveClient live(server);
  for (const FaultCase& c : cases) {
    const std::string name = std::string(c.path) + " " + c.kind;
    server.SetFault(c.path, c.kind);
    EXPECT_EQ(live.client.QueryUserName().has_value(), c.signed_results) << name;
    EXPECT_EQ(live.client.QueryServerName().has_value(), c.server_name) << name;
    EXPECT_EQ(live.client.QueryGsChatAddress().has_value(), c.signed_results) << name;
    // The fault is taken back so that the next case starts with one faulty path only.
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
  // The short stall limit keeps the test quick; the second query goes to a path without the fault
  // and must still be answered.
  LiveClient live(server, {.connect = std::chrono::seconds(5), .stall = std::chrono::seconds(1)});
  EXPECT_FALSE(live.client.QueryServerName());
  EXPECT_EQ(live.client.QueryUserName(), kUserName);
}

// Two bytes a second never stall, but the game window waits for these requests while it
// starts: the reply's deadline ends the request, and the next one still gets its answer.
TEST(PlatformApiIntegrationTest, ATricklingServerCannotHoldTheRequestPastItsDeadline) {
  const DemoPlatformProcess server({"--fault", "/api/42=trickle"});
  // The default timeouts are used here, because a stall limit cannot end a reply that keeps
  // moving.
  LiveClient live(server);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(live.client.QueryServerName());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(live.client.QueryUserName(), kUserName);
}

struct ServedFile {
  const char* path;
  int status;
  std::string must_contain;
};

TEST(DemoPlatformTest, ServesItsPagesAndUpdateFiles) {
  const TempDir directory;
  // The file is written before the server starts, since its path is handed over on the command
  // line.
  WriteFileText(directory.path() / "launcher", "new executable");
  const DemoPlatformProcess server(
      {"--update-version", "1.2", "--update-exe", directory / "launcher"});
  const ServedFile files[] = {
      {"/", 200, "/game/play?user=demo&amp;skey=42&amp;t=1"},
      {"/login.html", 200, "<form action=\"/game/play\""},
      {"/game/play?user=demo&skey=42&t=1", 200, "<html"},
      {"/gm/chat", 200, "<html"},
      {"/forum.html", 200, "<html"},
      {"/frame.html", 200, "<iframe id=\"login\" src=\"/login.html?in=frame\""},
      {"/windows.html", 200, "target=\"_blank\""},
      {"/game/play/windows.html", 200, "window.open("},
      {"/report.js", 200, "window.demoReport"},
      {"/update/version.txt", 200, "1.2\r\n"},
      {"/update/launcher", 200, "new executable"},
      {"/update/launcher.sig", 404, ""},
  };
  httplib::Client http("127.0.0.1", server.port());
  for (const ServedFile& file : files) {
    const auto reply = http.Get(file.path);
    // A failed request has no reply to read, so the test stops here instead of going on to the
    // status.
    ASSERT_TRUE(reply) << file.path;
    EXPECT_EQ(reply->status, file.status) << file.path;
    EXPECT_NE(reply->body.find(file.must_contain), std::string::npos) << file.path;
  }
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
  // An ASSERT would not compile in a function that returns a value, so a failed packing is
  // recorded and the path is returned anyway.
  EXPECT_TRUE(PackLauncher(directory / "skin", packed));
  return packed;
}

ChildResult RunPlatformCommand(const DemoPlatformProcess& server, const std::string& address) {
  // The directory is removed on return, after the tool has finished with the packed client.
  const TempDir directory;
  return RunLauncherTool({"platform", PackClientFor(server, directory), address});
}

// The command succeeds with every result null after making its three requests.
void ExpectNoResults(const DemoPlatformProcess& server, const std::string& address,
                     const std::string& skey) {
  const ChildResult run = RunPlatformCommand(server, address);
  // A failure here leaves only this helper; the calling test goes on.
  ASSERT_EQ(run.exit_code, 0) << run.out;
  Json::Value report;
  EXPECT_TRUE(ParseJson(run.out, report));
  EXPECT_EQ(report["skey"], skey);
  EXPECT_TRUE(report["userName"].isNull());
  EXPECT_TRUE(report["serverName"].isNull());
  EXPECT_TRUE(report["chatAddress"].isNull());
  // The requests are listed even though none gave a result, so null means asked without success
  // and not skipped.
  EXPECT_EQ(report["requests"].size(), 3u);
}

TEST(PlatformCommandTest, MakesTheGameWindowsRequestsInItsOrder) {
  const DemoPlatformProcess server;
  const ChildResult run = RunPlatformCommand(server, kGameAddress);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  Json::Value report;
  EXPECT_TRUE(ParseJson(run.out, report));
  EXPECT_EQ(report["skey"], "s42");
  EXPECT_EQ(report["userName"], kUserName);
  EXPECT_EQ(report["serverName"], kServerName);
  EXPECT_EQ(report["chatAddress"], server.base_url() + "/gm/chat");
  const std::vector<std::string> targets = {kUserNameTarget, kServerNameTarget, kChatTarget};
  ASSERT_EQ(report["requests"].size(), targets.size());
  for (Json::ArrayIndex i = 0; i < targets.size(); ++i) {
    // The report holds full addresses, while the server logs only the targets, hence the base
    // address in front.
    EXPECT_EQ(report["requests"][i], server.base_url() + targets[i]);
  }
  EXPECT_EQ(server.Requests(), targets);
  // The report shows the signed addresses, but the secret behind the signatures must not appear in
  // the output.
  EXPECT_EQ(run.out.find("demo-secret"), std::string::npos);
}

TEST(PlatformCommandTest, RequestsWithoutResultsAreNullAndTheCommandStillSucceeds) {
  // One fault is enough for all three requests, because without a key from the address the server
  // name is asked for at /api/ too.
  const DemoPlatformProcess server({"--fault", "/api/=404"});
  // A key at the very end is not taken; the server-name request is the bare platform address.
  ExpectNoResults(server, "http://127.0.0.1/game/play?skey=42", "s1");
}

TEST(PlatformCommandTest, RepliesNestedThousandsDeepAreNoResults) {
  // Here the key 42 is taken, so the server name has its own path and needs its own fault.
  const DemoPlatformProcess server({"--fault", "/api/=deepjson", "--fault", "/api/42=deepjson"});
  ExpectNoResults(server, kGameAddress, "s42");
}

TEST(PlatformCommandTest, AnExecutableWithoutAPackageFails) {
  const ChildResult run = RunLauncherTool({"platform", LAUNCHER_BINARY, kGameAddress});
  // Without a configuration to read there is nothing to ask: the command fails and prints no
  // report, unlike the cases above, where it succeeds with nulls.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace launcher::testing
