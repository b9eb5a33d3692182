#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace launcher {

// The platform's replies are small JSON documents; a longer body is refused, never buffered.
inline constexpr size_t kMaxReplyBytes = 1024 * 1024;

enum class FetchOutcome {
  kBody,            // status 200..299 and the whole body
  kTransportError,  // bad address, no connection, time-out, broken transfer
  kBadStatus,       // a status outside 200..299
  kTooLarge,        // the body is longer than kMaxReplyBytes
};

struct FetchResult {
  FetchOutcome outcome = FetchOutcome::kTransportError;
  std::string body;     // only with kBody
  std::string failure;  // why there is no body; the request's own text for a bad status
};

// Fetches one address with a plain GET (the cache may answer).
FetchResult FetchText(platform::HttpClient& http, const std::string& url,
                      std::string_view failure_text);

}  // namespace launcher
