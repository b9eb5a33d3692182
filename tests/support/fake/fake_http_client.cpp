#include "support/fake/fake_http_client.h"

#include <cstdint>

namespace launcher::platform::fake {

HttpResult FakeHttpClient::Get(const HttpRequest& request, HttpBodySink& sink) {
  Scripted answer;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    const auto found = answers_.find(request.url);
    if (found == answers_.end()) {
      answer.transport_ok = false;
      answer.error = "no scripted response";
    } else {
      answer = found->second;
    }
  }
  return Deliver(answer, sink);
}

HttpResult FakeHttpClient::Deliver(const Scripted& answer, HttpBodySink& sink) {
  HttpResult result;
  if (!answer.transport_ok) {
    result.error = answer.error;
    return result;
  }
  result.status = answer.status;
  const auto* data = reinterpret_cast<const uint8_t*>(answer.body.data());
  if (!sink.Begin(answer.status) ||
      (!answer.body.empty() && !sink.Write({data, answer.body.size()}))) {
    result.outcome = HttpResult::Outcome::kStoppedBySink;
    return result;
  }
  if (answer.breaks) {
    result.error = "connection reset";
    return result;
  }
  result.outcome = HttpResult::Outcome::kCompleted;
  return result;
}

void FakeHttpClient::Respond(const std::string& url, int status, std::string_view body) {
  std::lock_guard lock(mutex_);
  Scripted answer;
  answer.status = status;
  answer.body = body;
  answers_[url] = std::move(answer);
}

void FakeHttpClient::FailTransport(const std::string& url, std::string error) {
  std::lock_guard lock(mutex_);
  Scripted answer;
  answer.transport_ok = false;
  answer.error = std::move(error);
  answers_[url] = std::move(answer);
}

void FakeHttpClient::BreakAfter(const std::string& url, int status, std::string_view partial_body) {
  std::lock_guard lock(mutex_);
  Scripted answer;
  answer.status = status;
  answer.body = partial_body;
  answer.breaks = true;
  answers_[url] = std::move(answer);
}

std::vector<HttpRequest> FakeHttpClient::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> FakeHttpClient::requested_urls() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> urls;
  for (const HttpRequest& request : requests_) urls.push_back(request.url);
  return urls;
}

}  // namespace launcher::platform::fake
