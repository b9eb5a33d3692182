#pragma once

#include "platform/http.h"

namespace launcher::platform::win32_backend {

// HTTP through WinInet with the system's proxy settings (INTERNET_OPEN_TYPE_PRECONFIG), one
// Internet session per request. The request is opened in the steps InternetOpenUrl takes for
// an http address (connect, open, send), so that the time-outs can be set on it in between.
class WinInetHttpClient : public HttpClient {
 public:
  // Left at their defaults, WinInet's time-outs may never end a request to a server that
  // accepts the connection and then says nothing; these are set on every request.
  explicit WinInetHttpClient(HttpTimeouts timeouts = {}) : timeouts_(timeouts) {}
  HttpResult Get(const HttpRequest& request, HttpBodySink& sink) override;

 private:
  HttpTimeouts timeouts_;
};

}  // namespace launcher::platform::win32_backend
