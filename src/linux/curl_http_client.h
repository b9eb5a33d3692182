#pragma once

#include "platform/http.h"

namespace launcher::platform::linux_backend {

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(HttpTimeouts timeouts = {});
  HttpResult Get(const HttpRequest& request, HttpBodySink& sink) override;

 private:
  HttpTimeouts timeouts_;
};

}  // namespace launcher::platform::linux_backend
