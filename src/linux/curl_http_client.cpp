#include "linux/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

namespace launcher::platform::linux_backend {

namespace {

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address's scheme in lower case; empty when it has none. libcurl would guess "http" for
// such an address and send it, but it names no server, as WinInet sees it too.
std::string SchemeOf(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return {};
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Carries the sink through libcurl's callbacks, makes sure Begin comes first, once, and ends
// the transfer when its deadline has passed.
class Transfer {
 public:
  Transfer(CURL* easy, HttpBodySink& sink, const HttpDeadline& deadline)
      : easy_(easy), sink_(sink), deadline_(deadline) {}

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    return static_cast<Transfer*>(self)->Deliver(data, size * count);
  }

  // libcurl calls this about once a second even while nothing arrives; non-zero aborts.
  static int OnProgress(void* self, curl_off_t /*download_total*/, curl_off_t download_now,
                        curl_off_t /*upload_total*/, curl_off_t /*upload_now*/) {
    return static_cast<Transfer*>(self)->Overdue(download_now) ? 1 : 0;
  }

  bool BeginOnce() {
    if (!begun_) {
      begun_ = true;
      stopped_ = !sink_.Begin(Status());
    }
    return !stopped_;
  }
  bool stopped() const { return stopped_; }
  bool overdue() const { return overdue_; }
  int Status() const {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
  }

 private:
  size_t Deliver(const char* data, size_t length) {
    if (!BeginOnce()) return 0;
    if (length > 0 && !sink_.Write({reinterpret_cast<const uint8_t*>(data), length})) {
      stopped_ = true;
      return 0;
    }
    return length;
  }

  bool Overdue(curl_off_t body_bytes) {
    const auto allowed = deadline_.For(static_cast<uint64_t>(std::max<curl_off_t>(body_bytes, 0)));
    overdue_ = std::chrono::steady_clock::now() - start_ > allowed;
    return overdue_;
  }

  CURL* easy_;
  HttpBodySink& sink_;
  HttpDeadline deadline_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool begun_ = false;
  bool stopped_ = false;
  bool overdue_ = false;
};

}  // namespace

CurlHttpClient::CurlHttpClient(HttpTimeouts timeouts, std::string trusted_certificates)
    : timeouts_(timeouts), trusted_certificates_(std::move(trusted_certificates)) {
  InitialiseCurlOnce();
}

HttpResult CurlHttpClient::Get(const HttpRequest& request, HttpBodySink& sink) {
  HttpResult result;
  const std::string scheme = SchemeOf(request.url);
  if (scheme != "http" && scheme != "https") {
    result.error = "not an http or https address";
    return result;
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    result.error = "cannot start a transfer";
    return result;
  }
  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  if (request.reload) {
    curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
    if (list != nullptr) list = curl_slist_append(list, "Pragma: no-cache");
    headers.reset(list);
  }
  Transfer transfer(easy.get(), sink, request.deadline);
  char error_text[CURL_ERROR_SIZE] = {};
  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // What came over https is never handed on to plain http, where anyone on the way could
  // answer instead.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
  if (!trusted_certificates_.empty()) {
    curl_easy_setopt(handle, CURLOPT_CAINFO, trusted_certificates_.c_str());
  }
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "launcher");
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  // Less than one byte a second for the whole stall time counts as a dead server, also while
  // waiting for the response to begin.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // curl counts the stall in whole seconds.
  const auto stall = std::chrono::ceil<std::chrono::seconds>(timeouts_.stall);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                   static_cast<long>(std::max<int64_t>(stall.count(), 1)));
  // A deadline that does not grow with the body is libcurl's own; one that grows is checked as
  // the body comes.
  if (request.deadline.bytes_per_second == 0) {
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max<int64_t>(request.deadline.base.count(), 1)));
  }
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);

  const CURLcode code = curl_easy_perform(handle);
  result.status = transfer.Status();
  if (transfer.stopped()) {
    result.outcome = HttpResult::Outcome::kStoppedBySink;
  } else if (transfer.overdue()) {
    result.error = "no complete answer within the deadline";
  } else if (code != CURLE_OK) {
    result.error = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
  } else if (!transfer.BeginOnce()) {
    // An empty body: the sink still hears the status.
    result.outcome = HttpResult::Outcome::kStoppedBySink;
  } else {
    result.outcome = HttpResult::Outcome::kCompleted;
  }
  return result;
}

}  // namespace launcher::platform::linux_backend
