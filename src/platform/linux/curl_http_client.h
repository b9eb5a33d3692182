#pragma once

#include <chrono>

#include "platform/http.h"

namespace launcher::platform::linux_backend {

// WinInet gives up on a connection after 30 seconds and on a silent transfer after 30 more;
// the client relies on that, so these are the defaults.
struct HttpTimeouts {
  std::chrono::milliseconds connect{30000};
  // A transfer that receives nothing for this long is broken off. Whole seconds only.
  std::chrono::seconds stall{30};
};

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(HttpTimeouts timeouts = {});
  HttpResult Get(const HttpRequest& request, HttpBodySink& sink) override;

 private:
  HttpTimeouts timeouts_;
};

}  // namespace launcher::platform::linux_backend
