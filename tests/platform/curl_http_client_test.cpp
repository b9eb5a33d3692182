/*
 * Runs the curl client against real sockets on the loopback address and checks both the returned
 * result and the calls made on the sink. A typical test starts a server, builds a client and
 * passes Get a fresh sink, because a sink's counter and body add up over its whole life. The HTTP
 * server answers on threads of its own and shapes each answer from the path and query, so a test
 * picks a behaviour by choosing a URL. A second kind of server only lets connections complete,
 * which serves the time-out test and yields ports that refuse. The https test makes its own
 * certificate first and gives it to both the server and the client.
 */
#include "linux/curl_http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace launcher::platform::linux_backend {
namespace {

// Collects what the client hands over and checks the order of the calls.
class RecordingSink : public HttpBodySink {
 public:
  bool Begin(int status) override {
    // These checks are non-fatal because a fatal gtest assertion needs a void function, and this
    // override must still return an answer to the client.
    EXPECT_EQ(begins, 0) << "Begin came twice";
    EXPECT_TRUE(body.empty()) << "body before Begin";
    ++begins;
    begun_status = status;
    return accept_begin;
  }
  bool Write(std::span<const uint8_t> bytes) override {
    EXPECT_EQ(begins, 1) << "body without Begin";
    // Appends, since one body may arrive in several pieces.
    body.append(bytes.begin(), bytes.end());
    return accept_body;
  }

  // What the client is told after each call. False asks it to stop, which Get then reports as
  // kStoppedBySink.
  bool accept_begin = true;
  bool accept_body = true;
  int begins = 0;
  int begun_status = 0;
  std::string body;
};

// Listens on a port the system picks, so tests running side by side do not collide. The object
// must outlive the requests made to its URLs: the destructor stops the server and joins its
// thread.
class LoopbackServer {
 public:
  // A test passes a ready SSLServer to serve https, and null makes a plain server. The scheme has
  // to match the server given, because Url only puts it in front of the address.
  explicit LoopbackServer(std::unique_ptr<httplib::Server> server = nullptr,
                          std::string scheme = "http")
      : owned_(server ? std::move(server) : std::make_unique<httplib::Server>()),
        server_(*owned_),
        scheme_(std::move(scheme)) {
    server_.Get("/redirect", [](const httplib::Request& request, httplib::Response& response) {
      // The target comes from the query, so this one handler can send the client to another port
      // or another scheme.
      response.set_redirect(request.get_param_value("to"));
    });
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("hello", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("not here", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("", "text/plain");
    });
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("", "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      // A body on the redirect itself must not reach the sink.
      response.status = 302;
      // The target is relative: the client must resolve it against the address it asked, and so
      // ends at /ok with 200 and "hello".
      response.set_header("Location", "/ok");
      response.set_content("moved elsewhere", "text/plain");
    });
    server_.Get("/headers", [](const httplib::Request& request, httplib::Response& response) {
      // A header that was not sent reads as an empty string, so a request with neither gives just
      // "|".
      response.set_content(
          request.get_header_value("Cache-Control") + "|" + request.get_header_value("Pragma"),
          "text/plain");
    });
    // `bytes` announced and sent two at a time, one pair every `every` milliseconds.
    server_.Get("/trickle", [this](const httplib::Request& request, httplib::Response& response) {
      const size_t bytes = std::stoul(request.get_param_value("bytes"));
      const auto every = std::chrono::milliseconds(std::stoi(request.get_param_value("every")));
      // The provider is called again and again until the announced number of bytes is written or
      // it returns false.
      response.set_content_provider(
          bytes, "text/plain", [this, every](size_t, size_t length, httplib::DataSink& sink) {
            // Sleeps in steps of 10 ms, not in one go, so that a stopping server leaves the wait
            // after about one step and does not hold up the join in the destructor. With every=200
            // an undisturbed wait takes 20 steps.
            for (auto waited = std::chrono::milliseconds(0); waited < every && !stopping_;
                 waited += std::chrono::milliseconds(10)) {
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // `length` is what is still owed, so an odd total ends with a single byte. False
            // breaks the transfer off.
            return !stopping_ && sink.write("ab", std::min<size_t>(length, 2));
          });
    });
    // Binding here, before the thread starts, settles port_ before anyone can call Url.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The wait below keeps a quick destructor from calling stop() before the listening loop has
    // begun.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // The flag is set first: a handler in the middle of a trickle must see it and return before
    // the server's threads can finish and the join can succeed.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  // Stays above server_, because members are initialized in the order of declaration and the
  // reference binds to what this pointer owns.
  std::unique_ptr<httplib::Server> owned_;
  httplib::Server& server_;
  std::string scheme_;
  // Written by the destroying thread while handler threads read it, hence atomic.
  std::atomic<bool> stopping_ = false;
  int port_ = 0;
  std::thread thread_;
};

// A socket that listens but never accepts: the kernel completes the connection and then
// nothing is ever said.
class SilentServer {
 public:
  SilentServer() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    // Zeroed, so the port is 0 and the kernel picks a free one; getsockname below writes the
    // choice back into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(listen(fd_, 4), 0);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// The port number is copied out before the destructor closes the socket, so nothing listens there
// on return and a connection is refused. Nothing reserves the port afterwards, so ask for it right
// before use.
int UnusedPort() {
  SilentServer closed_again;
  return closed_again.port();
}

// A self-signed certificate for 127.0.0.1 and its key, made by the openssl program.
class LoopbackCertificate {
 public:
  LoopbackCertificate() {
    // The host in the URLs is an IP address, so the certificate names it in subjectAltName as an
    // IP entry. -nodes leaves the key unencrypted, which lets the server load it without a
    // passphrase.
    const testing::ChildResult made =
        testing::RunChild({.argv = {"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                    "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                    "-keyout", key(), "-out", certificate()}},
                          std::chrono::seconds(30));
    // A constructor cannot hold a fatal assertion, so the outcome is kept for the test to assert
    // on through made().
    made_ = made.exit_code == 0;
    EXPECT_TRUE(made_) << made.err;
  }
  bool made() const { return made_; }
  std::string certificate() const { return dir_ / "certificate.pem"; }
  std::string key() const { return dir_ / "key.pem"; }

 private:
  // Both files live here, so keep this object for as long as a server or a client may read them.
  testing::TempDir dir_;
  bool made_ = false;
};

// `status` is that of the final answer: /moved expects 200 although it starts with a 302.
struct StatusCase {
  const char* path;
  int status;
  const char* body;
};

// An error status still counts as completed, since the outcome only says that a whole answer came.
// One client makes all the requests in turn, so anything a 404 or a redirect left behind would
// show in a later row.
TEST(CurlHttpClient, HandsOverStatusAndBodyOfEveryAnswer) {
  LoopbackServer server;
  CurlHttpClient client;
  const StatusCase cases[] = {
      {"/ok", 200, "hello"}, {"/missing", 404, "not here"}, {"/broken", 500, ""},
      {"/empty", 200, ""},   {"/moved", 200, "hello"},
  };
  for (const StatusCase& expected : cases) {
    RecordingSink sink;
    const HttpResult result = client.Get({server.Url(expected.path), false}, sink);
    EXPECT_EQ(result.outcome, HttpResult::Outcome::kCompleted) << expected.path << result.error;
    EXPECT_EQ(result.status, expected.status) << expected.path;
    // Begin comes once even when the body is empty, and a redirect does not add a second call for
    // its own 302.
    EXPECT_EQ(sink.begins, 1) << expected.path;
    EXPECT_EQ(sink.begun_status, expected.status) << expected.path;
    EXPECT_EQ(sink.body, expected.body) << expected.path;
  }
}

// The reloading request goes first on the same client, so the second one also proves that the
// extra headers do not stick.
TEST(CurlHttpClient, ReloadAsksPastEveryCache) {
  LoopbackServer server;
  CurlHttpClient client;
  RecordingSink reloaded;
  client.Get({server.Url("/headers"), true}, reloaded);
  EXPECT_EQ(reloaded.body, "no-cache|no-cache");
  RecordingSink plain;
  client.Get({server.Url("/headers"), false}, plain);
  EXPECT_EQ(plain.body, "|");
}

TEST(CurlHttpClient, StopsWhenTheSinkSaysNo) {
  LoopbackServer server;
  CurlHttpClient client;
  for (const bool refuse_at_begin : {true, false}) {
    for (const char* path : {"/ok", "/empty"}) {
      RecordingSink sink;
      sink.accept_begin = !refuse_at_begin;
      // Write refuses in both rounds. When Begin agrees, /ok is stopped at its first bytes, while
      // /empty completes because there is nothing to write and so no one to say no.
      sink.accept_body = false;
      const HttpResult result = client.Get({server.Url(path), false}, sink);
      const bool refused = refuse_at_begin || std::string(path) == "/ok";
      EXPECT_EQ(result.outcome,
                refused ? HttpResult::Outcome::kStoppedBySink : HttpResult::Outcome::kCompleted)
          << path << refuse_at_begin;
      // The status had already arrived when the sink refused, so it is kept in the result.
      EXPECT_EQ(result.status, 200);
    }
  }
}

// Connecting succeeds here, so a limit on the connect alone would not end the request; the client
// has to notice the silence that follows. No header ever comes, which leaves the status at 0 and
// Begin uncalled.
TEST(CurlHttpClient, GivesUpOnAServerThatNeverAnswers) {
  SilentServer silent;
  CurlHttpClient client(HttpTimeouts{std::chrono::milliseconds(1000), std::chrono::seconds(1)});
  RecordingSink sink;
  const HttpResult result =
      client.Get({"http://127.0.0.1:" + std::to_string(silent.port()) + "/", false}, sink);
  EXPECT_EQ(result.outcome, HttpResult::Outcome::kTransportError);
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(sink.begins, 0);
}

// `deadline` is a base time and a rate in bytes per second: each received byte extends the time by
// one over the rate, and a rate of 0 extends nothing.
struct DeadlineCase {
  const char* trickle;  // the body's size and pace
  HttpDeadline deadline;
  bool completes;
};

// The server keeps sending faster than any stall time-out notices; only the whole request's
// deadline, which grows with what has come when asked to, ends it; a large announced size
// buys the server no time.
TEST(CurlHttpClient, EndsARequestThatOutlastsItsDeadline) {
  using std::chrono::milliseconds;
  LoopbackServer server;
  CurlHttpClient client(HttpTimeouts{milliseconds(1000), milliseconds(1000)});
  // In the second row 20 bytes take about 1 s while the limit grows from 0.5 s towards 2.5 s, so
  // it completes. In the third, 40 bytes need 2 s, but after t seconds the limit is only about 0.5
  // + 0.2t, which t overtakes near 0.63 s.
  const DeadlineCase cases[] = {
      {"bytes=100&every=200", {milliseconds(1000), 0}, false},  // 10 s against 1 s
      {"bytes=20&every=100", {milliseconds(500), 10}, true},    // each byte earns 0.1 s
      {"bytes=40&every=100", {milliseconds(500), 100}, false},  // 20 bytes a second earn 0.2 s
      {"bytes=100000&every=200", {milliseconds(1000), 1000}, false},  // the size is a lie
  };
  for (const DeadlineCase& expected : cases) {
    RecordingSink sink;
    const auto start = std::chrono::steady_clock::now();
    const HttpResult result = client.Get(
        {server.Url(std::string("/trickle?") + expected.trickle), false, expected.deadline}, sink);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.outcome, expected.completes ? HttpResult::Outcome::kCompleted
                                                 : HttpResult::Outcome::kTransportError)
        << expected.trickle << " " << result.error;
    if (!expected.completes) {
      // Loose enough for a slow machine, yet well under the 10 s the first row would need to run
      // to its end.
      EXPECT_LT(elapsed, std::chrono::seconds(5)) << expected.trickle;
      EXPECT_FALSE(result.error.empty()) << expected.trickle;
    }
  }
}

// Over https the answer is the server's; a redirect to plain http would let anyone on the way
// answer instead, so only https to https and http to either are followed.
TEST(CurlHttpClient, NeverFollowsARedirectFromHttpsToHttp) {
  // Declared before the servers, so the files exist when the https server loads them and this
  // object is destroyed after it.
  const LoopbackCertificate certificate;
  ASSERT_TRUE(certificate.made());
  LoopbackServer plain;
  LoopbackServer secure(std::make_unique<httplib::SSLServer>(certificate.certificate().c_str(),
                                                             certificate.key().c_str()),
                        "https");
  // The certificate is self-signed, so the client has to be told to accept it. Otherwise the https
  // rows would fail on the certificate and the refused redirect would prove nothing.
  CurlHttpClient client(HttpTimeouts{}, certificate.certificate());
  struct RedirectCase {
    std::string from;
    bool followed;
  };
  // All four pairings of the schemes. The targets go into the query unescaped, which works because
  // they contain no & or #.
  const RedirectCase cases[] = {
      {secure.Url("/redirect?to=" + secure.Url("/ok")), true},
      {secure.Url("/redirect?to=" + plain.Url("/ok")), false},
      {plain.Url("/redirect?to=" + secure.Url("/ok")), true},
      {plain.Url("/redirect?to=" + plain.Url("/ok")), true},
  };
  for (const RedirectCase& expected : cases) {
    RecordingSink sink;
    const HttpResult result = client.Get({expected.from, false}, sink);
    EXPECT_EQ(result.outcome, expected.followed ? HttpResult::Outcome::kCompleted
                                                : HttpResult::Outcome::kTransportError)
        << expected.from << " " << result.error;
    EXPECT_EQ(sink.body, expected.followed ? "hello" : "") << expected.from;
  }
}

// curl itself can read file addresses and this path exists on ordinary Linux systems, so the last
// row fails only if the client limits the schemes it takes.
TEST(CurlHttpClient, ReportsTransportErrors) {
  CurlHttpClient client;
  const std::string addresses[] = {
      "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/refused",
      "not an address",
      "file:///etc/passwd",
  };
  for (const std::string& address : addresses) {
    RecordingSink sink;
    const HttpResult result = client.Get({address, false}, sink);
    EXPECT_EQ(result.outcome, HttpResult::Outcome::kTransportError) << address;
    EXPECT_FALSE(result.error.empty()) << address;
    EXPECT_EQ(sink.begins, 0) << address;
  }
}

// curl guesses http when the scheme is missing. The port is a live one on purpose: with such a
// guess the request would succeed, so the failure shows that the client refused the address
// itself.
TEST(CurlHttpClient, SendsNothingForAnAddressWithoutAScheme) {
  LoopbackServer server;
  CurlHttpClient client;
  const std::string with_scheme = server.Url("/ok");
  // Skips the three characters of "://", which leaves host, port and path.
  const std::string without_scheme = with_scheme.substr(with_scheme.find("://") + 3);
  RecordingSink sink;
  const HttpResult result = client.Get({without_scheme, false}, sink);
  EXPECT_EQ(result.outcome, HttpResult::Outcome::kTransportError);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(sink.begins, 0);
  RecordingSink upper_case;
  EXPECT_EQ(client.Get({"HTTP://" + without_scheme, false}, upper_case).outcome,
            HttpResult::Outcome::kCompleted);
}

}  // namespace
}  // namespace launcher::platform::linux_backend
