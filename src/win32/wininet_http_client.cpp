#include "win32/wininet_http_client.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "win32/wide_text.h"
#include "win32/win32_handles.h"

namespace launcher::platform::win32_backend {

namespace {

constexpr DWORD_PTR kContext = 1;
// API replies may come from the URL cache; downloads always come from the server.
constexpr DWORD kApiFlags = INTERNET_FLAG_TRANSFER_ASCII;
constexpr DWORD kDownloadFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_TRANSFER_BINARY;
// Reads of up to 1023 bytes at a time.
constexpr DWORD kReadChunk = 1023;

HttpResult Failure(const char* reason, int status = 0) {
  const DWORD code = GetLastError();
  HttpResult result;
  result.outcome = HttpResult::Outcome::kTransportError;
  result.status = status;
  result.error = std::string(reason) + " (error " + std::to_string(code) + ")";
  return result;
}

DWORD Milliseconds(std::chrono::milliseconds duration) {
  return static_cast<DWORD>(std::clamp<long long>(duration.count(), 1, MAXDWORD - 1));
}

bool SetTimeout(HINTERNET handle, DWORD option, DWORD milliseconds) {
  return InternetSetOptionW(handle, option, &milliseconds, sizeof milliseconds) != 0;
}

std::optional<int> QueryStatus(HINTERNET file) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoW(file, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr)) {
    return std::nullopt;
  }
  return static_cast<int>(status);
}

// Set on the request itself: Wine ignores the send and receive time-outs of a session.
bool SetTimeouts(HINTERNET request, const HttpTimeouts& timeouts) {
  const DWORD connect = Milliseconds(timeouts.connect);
  const DWORD stall = Milliseconds(timeouts.stall);
  return SetTimeout(request, INTERNET_OPTION_CONNECT_TIMEOUT, connect) &&
         SetTimeout(request, INTERNET_OPTION_SEND_TIMEOUT, stall) &&
         SetTimeout(request, INTERNET_OPTION_RECEIVE_TIMEOUT, stall);
}

// Ends a request at its deadline. No time-out option ends a server that trickles: the reader
// asks between reads, and a thread of its own closes the handle, on which Windows ends a
// blocked call (Wine does not; there the reads never block for long, see Exchange). The
// reader moves the deadline as the body comes.
class Watchdog {
 public:
  Watchdog(HINTERNET request, const HttpDeadline& deadline)
      : request_(request), deadline_(deadline), limit_(start_ + deadline.For(0)) {
    try {
      thread_ = std::thread([this] { Watch(); });
    } catch (const std::system_error&) {
      // Without a thread only the time-outs bound the request, as they always did.
    }
  }
  ~Watchdog() { Finish(); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Received(uint64_t body_bytes) {
    const std::lock_guard lock(mutex_);
    limit_ = start_ + deadline_.For(body_bytes);
    wake_.notify_all();
  }
  // Whether the deadline has passed.
  bool Passed() {
    const std::lock_guard lock(mutex_);
    passed_ = passed_ || std::chrono::steady_clock::now() >= limit_;
    return passed_;
  }
  // Stops watching; true when the deadline passed.
  bool Finish() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
      wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    return fired_ || passed_;
  }
  // Whether the handle was closed here.
  bool closed() const { return fired_; }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!finished_) {
      if (std::chrono::steady_clock::now() >= limit_) {
        InternetCloseHandle(request_);
        fired_ = true;
        return;
      }
      wake_.wait_until(lock, limit_);
    }
  }

  HINTERNET request_;
  HttpDeadline deadline_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::chrono::steady_clock::time_point limit_;
  bool finished_ = false;
  bool passed_ = false;
  bool fired_ = false;
  std::thread thread_;
};

// The parts of an http or https address, with the path and query as one text.
struct HttpAddress {
  std::wstring host;
  INTERNET_PORT port = 0;
  bool secure = false;
  std::wstring object;
};

std::optional<HttpAddress> CrackAddress(const std::wstring& url) {
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!InternetCrackUrlW(url.c_str(), 0, 0, &parts) || parts.dwHostNameLength == 0 ||
      (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
    return std::nullopt;
  }
  HttpAddress address;
  address.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  address.port = parts.nPort;
  address.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  address.object.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  address.object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (address.object.empty()) address.object = L"/";
  return address;
}

}  // namespace

namespace {

// Whether the request, after the redirects WinInet followed, still talks https. WinInet
// refuses such a redirect only where it may ask the user; it must be refused here.
bool StillSecure(HINTERNET file) {
  std::array<wchar_t, INTERNET_MAX_URL_LENGTH + 1> url{};
  DWORD size = static_cast<DWORD>(url.size() * sizeof(wchar_t));
  if (!InternetQueryOptionW(file, INTERNET_OPTION_URL, url.data(), &size)) return false;
  const std::optional<HttpAddress> address = CrackAddress(url.data());
  return address && address->secure;
}

// Sends the opened request and hands its response to the sink.
HttpResult Exchange(HINTERNET file, bool secure, HttpBodySink& sink, Watchdog& watchdog) {
  if (!HttpSendRequestW(file, nullptr, 0, nullptr, 0)) return Failure("the request failed");
  if (secure && !StillSecure(file)) return Failure("a redirect from https to http was refused");
  const std::optional<int> status = QueryStatus(file);
  if (!status) return Failure("no HTTP status");

  HttpResult result;
  result.status = *status;
  result.outcome = HttpResult::Outcome::kStoppedBySink;
  if (!sink.Begin(*status)) return result;
  std::array<uint8_t, kReadChunk> buffer{};
  uint64_t received = 0;
  for (;;) {
    // Only what has arrived is read, so that no read waits for more than the next bytes.
    DWORD available = 0;
    if (watchdog.Passed() || !InternetQueryDataAvailable(file, &available, 0, 0)) {
      return Failure("the transfer broke off", *status);
    }
    DWORD read = 0;
    if (available > 0 &&
        !InternetReadFile(file, buffer.data(), std::min<DWORD>(available, kReadChunk), &read)) {
      return Failure("the transfer broke off", *status);
    }
    if (read == 0) break;
    received += read;
    watchdog.Received(received);
    if (!sink.Write(std::span(buffer.data(), read))) return result;
  }
  result.outcome = HttpResult::Outcome::kCompleted;
  return result;
}

}  // namespace

HttpResult WinInetHttpClient::Get(const HttpRequest& request, HttpBodySink& sink) {
  const std::optional<std::wstring> url = Widen(request.url);
  if (!url || url->empty()) return Failure("the address is not valid text");
  const std::optional<HttpAddress> address = CrackAddress(*url);
  if (!address) return Failure("not an http or https address");
  const UniqueInternetHandle session(
      InternetOpenW(L"launcher", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (session == nullptr) return Failure("no Internet session");
  const UniqueInternetHandle connection(InternetConnectW(session.get(), address->host.c_str(),
                                                         address->port, nullptr, nullptr,
                                                         INTERNET_SERVICE_HTTP, 0, kContext));
  if (connection == nullptr) return Failure("no connection");
  const DWORD flags =
      (request.reload ? kDownloadFlags : kApiFlags) | (address->secure ? INTERNET_FLAG_SECURE : 0);
  UniqueInternetHandle file(HttpOpenRequestW(connection.get(), L"GET", address->object.c_str(),
                                             nullptr, nullptr, nullptr, flags, kContext));
  if (file == nullptr) return Failure("the request cannot be made");
  if (!SetTimeouts(file.get(), timeouts_)) return Failure("the time-outs cannot be set");
  Watchdog watchdog(file.get(), request.deadline);
  const HttpResult result = Exchange(file.get(), address->secure, sink, watchdog);
  if (!watchdog.Finish()) return result;
  if (watchdog.closed()) static_cast<void>(file.release());
  HttpResult overdue;
  overdue.status = result.status;
  overdue.error = "no complete answer within the deadline";
  return overdue;
}

}  // namespace launcher::platform::win32_backend
