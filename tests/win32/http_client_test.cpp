// WinInet against the real demo platform on loopback, and against a server that never answers.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "win32/wininet_http_client.h"
#include "win32_test_support.h"

namespace launcher::platform::win32_backend {
namespace {

using launcher::testing::DemoPlatformUrl;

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

// A loopback port whose connections the kernel accepts while nobody ever answers them.
class SilentServer {
 public:
  SilentServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(socket_, 8);
    int size = sizeof address;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    closesocket(socket_);
    WSACleanup();
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/version.txt"; }

 private:
  SOCKET socket_ = INVALID_SOCKET;
  int port_ = 0;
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
    SilentServer server;
    closed_url = server.url();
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
  SilentServer server;
  WinInetHttpClient client(
      HttpTimeouts{std::chrono::milliseconds(1000), std::chrono::milliseconds(1000)});
  for (bool reload : {false, true}) {
    RecordingSink sink;
    const HttpResult result = Get(client, server.url(), sink, reload);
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
