#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace launcher::platform {

// How long a request may wait: for the connection, and for the next bytes once connected, so
// that a server that accepts and then falls silent is given up. One that keeps sending, however
// slowly, is bounded only by the caller's size cap. WinInet's defaults are 30 seconds each.
struct HttpTimeouts {
  std::chrono::milliseconds connect{30000};
  std::chrono::milliseconds stall{30000};
};

// How long a whole request may take, however steadily the server sends: `base`, and for a
// download one second more for every `bytes_per_second` of the body that has come so far. The
// size the response announces does not count: a server could announce any size and then
// trickle. The time-outs above only catch a server that stops; this one also ends a server
// that trickles.
struct HttpDeadline {
  std::chrono::milliseconds base{8000};  // enough for an API reply or a small file
  uint64_t bytes_per_second = 0;         // 0: `base` alone, whatever the size

  std::chrono::milliseconds For(uint64_t received_bytes) const {
    if (bytes_per_second == 0) return base;
    return base +
           std::chrono::milliseconds(received_bytes / bytes_per_second * 1000 +
                                     received_bytes % bytes_per_second * 1000 / bytes_per_second);
  }
};

struct HttpRequest {
  HttpRequest(std::string address, bool from_server = false, HttpDeadline limit = {})
      : url(std::move(address)), reload(from_server), deadline(limit) {}

  std::string url;
  // Always from the server, never from a cache, in binary transfer mode (file downloads).
  bool reload = false;
  HttpDeadline deadline;
};

// Receives one response. Begin comes once, with the final status, before any body bytes;
// returning false from either call stops the transfer.
class HttpBodySink {
 public:
  virtual ~HttpBodySink() = default;
  virtual bool Begin(int status) = 0;
  virtual bool Write(std::span<const uint8_t> bytes) = 0;
};

struct HttpResult {
  enum class Outcome {
    kCompleted,       // a response came and its whole body went to the sink
    kTransportError,  // bad address, no connection, time-out, broken transfer
    kStoppedBySink,   // the sink said no
  };
  Outcome outcome = Outcome::kTransportError;
  int status = 0;     // the final HTTP status, 0 when none was received
  std::string error;  // a short reason for transport errors
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpResult Get(const HttpRequest& request, HttpBodySink& sink) = 0;
};

}  // namespace launcher::platform
