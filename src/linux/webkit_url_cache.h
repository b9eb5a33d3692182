#pragma once

#include <chrono>

#include "platform/url_cache.h"

namespace launcher::platform::linux_backend {

// The HTTP cache of the web views (on disk and in memory), emptied through WebKit's default
// website data manager. Cookies and local storage stay. Clear returns once WebKit has done it,
// or after `limit`, running the user-interface loop meanwhile as a message box would.
class WebKitUrlCache final : public UrlCache {
 public:
  explicit WebKitUrlCache(std::chrono::milliseconds limit = std::chrono::seconds(10))
      : limit_(limit) {}
  void Clear() override;

 private:
  std::chrono::milliseconds limit_;
};

}  // namespace launcher::platform::linux_backend
