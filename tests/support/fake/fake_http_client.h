#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http.h"

namespace launcher::platform::fake {

// Answers from a script, one per URL; an unscripted URL is a transport error. Every request is
// recorded in order with its reload flag.
class FakeHttpClient : public HttpClient {
 public:
  HttpResult Get(const HttpRequest& request, HttpBodySink& sink) override;

  void Respond(const std::string& url, int status, std::string_view body);
  void FailTransport(const std::string& url, std::string error = "connection refused");
  // The status and the first part of the body arrive, then the connection breaks.
  void BreakAfter(const std::string& url, int status, std::string_view partial_body);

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
  static HttpResult Deliver(const Scripted& answer, HttpBodySink& sink);

  mutable std::mutex mutex_;
  std::map<std::string, Scripted> answers_;
  std::vector<HttpRequest> requests_;
};

}  // namespace launcher::platform::fake
