#include "platform_api/fetch_text.h"

#include <utility>

namespace launcher {
namespace {

bool IsSuccessStatus(int status) { return status >= 200 && status <= 299; }

// Takes the body of a successful reply, up to the limit; refuses the rest of the transfer.
class ReplySink : public platform::HttpBodySink {
 public:
  bool Begin(int status) override {
    status_ = status;
    return IsSuccessStatus(status);
  }
  bool Write(std::span<const uint8_t> bytes) override {
    if (bytes.size() > kMaxReplyBytes - body_.size()) {
      too_large_ = true;
      return false;
    }
    body_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
  }

  int status() const { return status_; }
  bool too_large() const { return too_large_; }
  std::string TakeBody() { return std::move(body_); }

 private:
  int status_ = 0;
  bool too_large_ = false;
  std::string body_;
};

FetchOutcome Classify(const platform::HttpResult& result, const ReplySink& sink) {
  if (sink.too_large()) return FetchOutcome::kTooLarge;
  const int status = sink.status() != 0 ? sink.status() : result.status;
  // A refused status stops the transfer, so it decides before the transfer's own outcome; a
  // completed transfer without any status counts as a failed status query.
  if (status != 0 && !IsSuccessStatus(status)) return FetchOutcome::kBadStatus;
  if (result.outcome != platform::HttpResult::Outcome::kCompleted) {
    return FetchOutcome::kTransportError;
  }
  return status == 0 ? FetchOutcome::kBadStatus : FetchOutcome::kBody;
}

}  // namespace

FetchResult FetchText(platform::HttpClient& http, const std::string& url,
                      std::string_view failure_text) {
  ReplySink sink;
  const platform::HttpResult result = http.Get({url, false}, sink);
  FetchResult fetch;
  fetch.outcome = Classify(result, sink);
  switch (fetch.outcome) {
    case FetchOutcome::kBody:
      fetch.body = sink.TakeBody();
      break;
    case FetchOutcome::kBadStatus:
      fetch.failure = failure_text;
      break;
    case FetchOutcome::kTooLarge:
      fetch.failure = "reply longer than " + std::to_string(kMaxReplyBytes) + " bytes";
      break;
    case FetchOutcome::kTransportError:
      fetch.failure = result.error.empty() ? "transfer failed" : result.error;
      break;
  }
  return fetch;
}

}  // namespace launcher
