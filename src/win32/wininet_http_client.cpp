#include "win32/wininet_http_client.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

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
  const UniqueInternetHandle file(HttpOpenRequestW(connection.get(), L"GET",
                                                   address->object.c_str(), nullptr, nullptr,
                                                   nullptr, flags, kContext));
  if (file == nullptr) return Failure("the request cannot be made");
  if (!SetTimeouts(file.get(), timeouts_)) return Failure("the time-outs cannot be set");
  if (!HttpSendRequestW(file.get(), nullptr, 0, nullptr, 0)) return Failure("the request failed");
  const std::optional<int> status = QueryStatus(file.get());
  if (!status) return Failure("no HTTP status");

  HttpResult result;
  result.status = *status;
  result.outcome = HttpResult::Outcome::kStoppedBySink;
  if (!sink.Begin(*status)) return result;
  std::array<uint8_t, kReadChunk> buffer{};
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(file.get(), buffer.data(), kReadChunk, &read)) {
      return Failure("the transfer broke off", *status);
    }
    if (read == 0) break;
    if (!sink.Write(std::span(buffer.data(), read))) return result;
  }
  result.outcome = HttpResult::Outcome::kCompleted;
  return result;
}

}  // namespace launcher::platform::win32_backend
