#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http.h"

namespace launcher::platform::fake {

// Answers from a script, one per URL; an unscripted URL is a transport error. Every request is
// recorded in order with its reload flag. A body reaches the sink in small pieces, as a real
// transfer's does (WinInet reads 1,023 bytes at a time, curl what the socket had).
class FakeHttpClient : public HttpClient {
 public:
  HttpResult Get(const HttpRequest& request, HttpBodySink& sink) override;

  void Respond(const std::string& url, int status, std::string_view body);
  void Respond(const std::string& url, int status, const std::vector<uint8_t>& body);
  void FailTransport(const std::string& url, std::string error = "connection refused");
  // The status and the first part of the body arrive, then the connection breaks.
  void BreakAfter(const std::string& url, int status, std::string_view partial_body);

  // The most bytes one write of a body carries from now on; 0 delivers each body in one write.
  void set_piece_bytes(size_t piece_bytes);
  static constexpr size_t kDefaultPieceBytes = 7;

  std::vector<HttpRequest> requests() const;
  std::vector<std::string> requested_urls() const;

 private:
  struct Scripted {
    bool transport_ok = true;
    int status = 0;
    std::string body;
    bool breaks = false;
    std::string error;
  };
  static HttpResult Deliver(const Scripted& answer, size_t piece_bytes, HttpBodySink& sink);
  static bool WriteInPieces(std::string_view body, size_t piece_bytes, HttpBodySink& sink);

  mutable std::mutex mutex_;
  std::map<std::string, Scripted> answers_;
  std::vector<HttpRequest> requests_;
  size_t piece_bytes_ = kDefaultPieceBytes;
};

}  // namespace launcher::platform::fake
