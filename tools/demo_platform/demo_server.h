#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "demo_options.h"
#include "fault_table.h"
#include "page_log.h"
#include "page_orders.h"

namespace demo {

// The demo game platform on 127.0.0.1: login, game and GM chat pages, the signed API, the
// server names, the update files, switches that make any path fail, the log of what the
// pages reported about themselves and the orders the pages follow. Any page is sent late when asked
// (?delay=MS).
class DemoServer {
 public:
  explicit DemoServer(DemoOptions options);
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  // Binds the options' port (0: a free one) and starts accepting connections; the port in
  // use, or nothing when it cannot be bound.
  std::optional<int> Bind();
  // Switches a fault on for a path; false for an unknown kind.
  bool SetFault(const std::string& path, const std::string& kind);
  // Serves until Stop; false when serving failed.
  bool Serve();
  // Ends Serve from any thread, slow replies included. Serve must have been called.
  void Stop();

 private:
  void AddRoutes();
  void AddControlRoutes();
  void AddPageRoute(const std::string& path, const std::string& file_name,
                    const std::string& type = "text/html; charset=utf-8");
  void AddHostilePageRoute(const std::string& prefix);
  void AddFileRoute(const std::string& path, const std::string& file_name);
  httplib::Server::HandlerResponse ApplyFault(const httplib::Request& request,
                                              httplib::Response& response);
  // Waits that long, less when the server stops meanwhile.
  void Wait(std::chrono::milliseconds span) const;
  void Trickle(httplib::Response& response) const;

  DemoOptions options_;
  httplib::Server server_;
  FaultTable faults_;
  PageLog page_log_;
  PageOrders page_orders_;
  std::mutex requests_mutex_;
  std::vector<std::string> requests_;
  std::atomic<bool> stopping_ = false;
  std::atomic<bool> serve_ended_ = false;
  int port_ = 0;
};

}  // namespace demo
