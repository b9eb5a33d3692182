/*
 * Plays a scripted HTTP server: Get records the request, looks its URL up in the script and passes
 * a copy of the answer to Deliver, which feeds the sink and builds the result. Respond,
 * FailTransport and BreakAfter write the script, and the last call for a URL replaces what was
 * there. One mutex guards the script, the record and the piece size.
 */
#include "support/fake/fake_http_client.h"

#include <cstdint>

namespace launcher::platform::fake {

HttpResult FakeHttpClient::Get(const HttpRequest& request, HttpBodySink& sink) {
  Scripted answer;
  size_t piece_bytes = 0;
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
    piece_bytes = piece_bytes_;
  }
  // The lock is already released here, so a sink may call back into this client; the answer and
  // the piece size are copies that a later change of script does not touch.
  return Deliver(answer, piece_bytes, sink);
}

HttpResult FakeHttpClient::Deliver(const Scripted& answer, size_t piece_bytes, HttpBodySink& sink) {
  HttpResult result;
  if (!answer.transport_ok) {
    result.error = answer.error;
    return result;
  }
  result.status = answer.status;
  // A sink that refuses the status never sees a byte of the body, and either refusal returns
  // before a scripted break is looked at.
  if (!sink.Begin(answer.status) || !WriteInPieces(answer.body, piece_bytes, sink)) {
    result.outcome = HttpResult::Outcome::kStoppedBySink;
    return result;
  }
  // Tested after the body, so the sink already holds the partial bytes and the result carries the
  // status as well as the error.
  if (answer.breaks) {
    result.error = "connection reset";
    return result;
  }
  result.outcome = HttpResult::Outcome::kCompleted;
  return result;
}

bool FakeHttpClient::WriteInPieces(std::string_view body, size_t piece_bytes, HttpBodySink& sink) {
  // With a piece size of 7, a body of 16 bytes arrives as 7, 7 and 2. An empty body never enters
  // the loop, so a step of 0 cannot spin.
  const size_t step = piece_bytes == 0 ? body.size() : piece_bytes;
  for (size_t offset = 0; offset < body.size(); offset += step) {
    const std::string_view piece = body.substr(offset, step);
    if (!sink.Write({reinterpret_cast<const uint8_t*>(piece.data()), piece.size()})) return false;
  }
  return true;
}

void FakeHttpClient::Respond(const std::string& url, int status, std::string_view body) {
  std::lock_guard lock(mutex_);
  Scripted answer;
  answer.status = status;
  answer.body = body;
  answers_[url] = std::move(answer);
}

void FakeHttpClient::Respond(const std::string& url, int status, const std::vector<uint8_t>& body) {
  Respond(url, status, std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
}

void FakeHttpClient::set_piece_bytes(size_t piece_bytes) {
  std::lock_guard lock(mutex_);
  piece_bytes_ = piece_bytes;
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
