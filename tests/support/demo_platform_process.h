#pragma once

#include <json/json.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace launcher::testing {

// The real demo platform server, started on a free loopback port for one test and stopped
// with it. Its options are those of the demo-platform program (see its --help).
class DemoPlatformProcess {
 public:
  explicit DemoPlatformProcess(const std::vector<std::string>& options = {});
  ~DemoPlatformProcess();
  DemoPlatformProcess(const DemoPlatformProcess&) = delete;
  DemoPlatformProcess& operator=(const DemoPlatformProcess&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string base_url() const;

  // Switches a fault on for one path ("404", "500", "notjson", "slow", "trickle", "none" to
  // clear it).
  void SetFault(const std::string& path, const std::string& kind) const;
  // Every request target (path and query, exactly as received) since the start, in order.
  std::vector<std::string> Requests() const;
  // What the pages reported about themselves (GET /_log), in order: one object of fields each.
  std::vector<Json::Value> Reports() const;
  // Gives a page ("game" or "chat") its next order: {"call": member, "args": [...], "delay": ms,
  // "tag": text}.
  void Order(const std::string& page, const Json::Value& order) const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace launcher::testing
