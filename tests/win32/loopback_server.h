#pragma once

#include <winsock2.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace launcher::testing {

// An HTTP server on a free loopback port that notes the request line of every request. An
// answering one replies 404 at once; a silent one keeps each connection open without a word.
class LoopbackServer {
 public:
  explicit LoopbackServer(bool answers);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "http://127.0.0.1:PORT" followed by the path.
  std::string Url(const std::string& path) const;
  // Whether a GET of the path has arrived.
  bool Saw(const std::string& path) const;

 private:
  void Serve();

  const bool answers_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
  std::vector<SOCKET> held_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace launcher::testing
