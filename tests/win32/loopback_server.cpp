/*
 * Accepts loopback connections on a thread of its own and notes the request line of each. The
 * constructor binds and listens before it starts that thread, so a URL works as soon as the object
 * exists. Serve takes one connection at a time and either answers it or parks the socket in held_.
 * The request lines are shared with Saw under the mutex, while held_ needs no lock because the
 * destructor joins the thread before reading it.
 */
#include "loopback_server.h"

#include <ws2tcpip.h>

#include <algorithm>

namespace launcher::testing {

LoopbackServer::LoopbackServer(bool answers) : answers_(answers) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left zero, so the system picks a free one and getsockname below reads it back.
  bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener_, 8);
  int size = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  // Closing the listener makes accept fail and Serve return; without it the join would wait
  // forever.
  closesocket(listener_);
  thread_.join();
  for (SOCKET held : held_) closesocket(held);
  WSACleanup();
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool LoopbackServer::Saw(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return std::any_of(requests_.begin(), requests_.end(), [&](const std::string& line) {
    // The blank after the path makes the match whole: "/a" does not match "GET /ab HTTP/1.1".
    return line.rfind("GET " + path + " ", 0) == 0;
  });
}

void LoopbackServer::Serve() {
  for (;;) {
    const SOCKET connection = accept(listener_, nullptr, nullptr);
    if (connection == INVALID_SOCKET) return;  // the listener was closed
    // A client that never sends its request must not hold the server's end.
    const DWORD read_time_out_ms = 2000;
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO,
               reinterpret_cast<const char*>(&read_time_out_ms), sizeof read_time_out_ms);
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const int received = recv(connection, buffer, sizeof buffer, 0);
      if (received <= 0) break;
      head.append(buffer, received);
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(head.substr(0, head.find("\r\n")));
    }
    if (!answers_) {
      held_.push_back(connection);
      continue;
    }
    const char reply[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    send(connection, reply, sizeof reply - 1, 0);
    closesocket(connection);
  }
}

}  // namespace launcher::testing
