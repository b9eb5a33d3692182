#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

enum class FaultKind {
  kNone,
  kNotFound,     // "404"
  kServerError,  // "500"
  kNotJson,      // "notjson": 200 with a body that is no JSON
  kSlow,         // "slow": nothing is sent for a long while, then the normal reply
  kLate,         // "late": nothing is sent for 5 s, then the normal reply, inside any deadline
  kTrickle,      // "trickle": 200, and the body two bytes a second, never fast enough to stall
  kDeepJson,     // "deepjson": 200 with objects nested thousands deep ({"a":{"a":...}})
};

// Nothing for a kind the server does not know.
std::optional<FaultKind> ParseFaultKind(const std::string& text);

// The fault switched on for each path; read by every request thread, set at run time.
class FaultTable {
 public:
  void Set(const std::string& path, FaultKind kind);
  FaultKind Get(const std::string& path) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, FaultKind> faults_;
};

}  // namespace demo
