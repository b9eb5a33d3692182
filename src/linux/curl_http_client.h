#pragma once

#include <string>

#include "platform/http.h"

namespace launcher::platform::linux_backend {

class CurlHttpClient : public HttpClient {
 public:
  // `trusted_certificates`: a PEM file of the certificate authorities to trust instead of the
  // system's, for a server of one's own such as a test's; empty: the system's.
  explicit CurlHttpClient(HttpTimeouts timeouts = {}, std::string trusted_certificates = {});
  HttpResult Get(const HttpRequest& request, HttpBodySink& sink) override;

 private:
  HttpTimeouts timeouts_;
  std::string trusted_certificates_;
};

}  // namespace launcher::platform::linux_backend
