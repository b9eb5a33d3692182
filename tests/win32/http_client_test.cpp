// WinInet against the real demo platform on loopback, and against a server that never answers.
#include <gtest/gtest.h>
// Winsock before anything that brings windows.h.
#include <winsock2.h>

#include <chrono>
#include <string>
#include <vector>

#include "loopback_server.h"
#include "support/temp_dir.h"
#include "win32/wininet_http_client.h"
#include "win32_test_support.h"

namespace launcher::platform::win32_backend {
namespace {

using launcher::testing::DemoPlatformUrl;
using launcher::testing::LoopbackServer;

// Collects one response; can be told to refuse the status or the body.
class RecordingSink : public HttpBodySink {
 public:
  bool accept_status = true;
  bool accept_body = true;
  int status = 0;
  int begins = 0;
  std::string body;

  bool Begin(int received_status) override {
    status = received_status;
    ++begins;
    return accept_status;
  }
  bool Write(std::span<const uint8_t> bytes) override {
    body.append(bytes.begin(), bytes.end());
    return accept_body;
  }
};

HttpResult Get(HttpClient& client, const std::string& url, RecordingSink& sink,
               bool reload = false) {
  return client.Get(HttpRequest{url, reload}, sink);
}

TEST(WinInetHttpClient, ReadsStatusAndBodyFromTheDemoPlatform) {
  const std::string base = DemoPlatformUrl();
  WinInetHttpClient client;
  // The wrapper publishes version 2.0; a download comes whole, in binary.
  for (bool reload : {false, true}) {
    RecordingSink sink;
    const HttpResult result = Get(client, base + "/update/version.txt", sink, reload);
    EXPECT_EQ(result.outcome, HttpResult::Outcome::kCompleted) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(sink.begins, 1);
    EXPECT_EQ(sink.body.substr(0, 3), "2.0");
  }
  RecordingSink page;
  EXPECT_EQ(Get(client, base + "/login.html", page).outcome, HttpResult::Outcome::kCompleted);
  EXPECT_NE(page.body.find("</html>"), std::string::npos);
}

TEST(WinInetHttpClient, ReportsErrorStatusesWithTheirBodies) {
  const std::string base = DemoPlatformUrl();
  WinInetHttpClient client;
  // The wrapper starts the demo platform with these paths failing.
  for (const auto& [path, status] : {std::pair{"/gone", 404}, std::pair{"/broken", 500}}) {
    RecordingSink sink;
    const HttpResult result = Get(client, base + path, sink);
    EXPECT_EQ(result.outcome, HttpResult::Outcome::kCompleted) << path;
    EXPECT_EQ(result.status, status) << path;
    EXPECT_EQ(sink.status, status) << path;
  }
}

TEST(WinInetHttpClient, StopsWhenTheSinkSaysNo) {
  const std::string url = DemoPlatformUrl() + "/login.html";
  WinInetHttpClient client;
  RecordingSink no_status;
  no_status.accept_status = false;
  const HttpResult refused = Get(client, url, no_status);
  EXPECT_EQ(refused.outcome, HttpResult::Outcome::kStoppedBySink);
  EXPECT_EQ(refused.status, 200);
  EXPECT_TRUE(no_status.body.empty());

  RecordingSink no_body;
  no_body.accept_body = false;
  const HttpResult stopped = Get(client, url, no_body);
  EXPECT_EQ(stopped.outcome, HttpResult::Outcome::kStoppedBySink);
  EXPECT_LE(no_body.body.size(), 1023u);  // one read, then nothing more
}

TEST(WinInetHttpClient, ReportsTransportErrors) {
  // A port that was just free: nothing listens there.
  std::string closed_url;
  {
    LoopbackServer server(/*answers=*/false);
    closed_url = server.Url("/version.txt");
  }
  WinInetHttpClient client(
      HttpTimeouts{std::chrono::milliseconds(2000), std::chrono::milliseconds(2000)});
  for (const std::string& url : {closed_url, std::string("not an address"),
                                 std::string("http://\xFF\xFE/"), std::string("")}) {
    RecordingSink sink;
    const HttpResult result = Get(client, url, sink);
    EXPECT_EQ(result.outcome, HttpResult::Outcome::kTransportError) << url;
    EXPECT_EQ(result.status, 0) << url;
    EXPECT_FALSE(result.error.empty()) << url;
    EXPECT_EQ(sink.begins, 0) << url;
  }
}

TEST(WinInetHttpClient, GivesUpOnAServerThatNeverAnswers) {
  LoopbackServer server(/*answers=*/false);
  WinInetHttpClient client(
      HttpTimeouts{std::chrono::milliseconds(1000), std::chrono::milliseconds(1000)});
  for (bool reload : {false, true}) {
    RecordingSink sink;
    const HttpResult result = Get(client, server.Url("/version.txt"), sink, reload);
    EXPECT_EQ(result.outcome, HttpResult::Outcome::kTransportError);
    EXPECT_EQ(sink.begins, 0);
  }
}

// The wrapper makes /trickle send two bytes a second for a minute: never slow enough for the
// stall time-out, so only the request's deadline ends it, also while a read blocks.
TEST(WinInetHttpClient, EndsATricklingReplyAtItsDeadline) {
  const std::string url = DemoPlatformUrl() + "/trickle";
  WinInetHttpClient client(
      HttpTimeouts{std::chrono::milliseconds(1500), std::chrono::milliseconds(1500)});
  const HttpDeadline deadlines[] = {{std::chrono::milliseconds(2000), 0},
                                    {std::chrono::milliseconds(1000), 100}};
  for (const HttpDeadline& deadline : deadlines) {
    RecordingSink sink;
    const auto start = std::chrono::steady_clock::now();
    const HttpResult result = client.Get(HttpRequest{url, true, deadline}, sink);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(result.outcome, HttpResult::Outcome::kTransportError);
    EXPECT_EQ(result.error, "no complete answer within the deadline");
    EXPECT_LT(sink.body.size(), 120u);
  }
}

}  // namespace
}  // namespace launcher::platform::win32_backend
