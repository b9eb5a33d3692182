#pragma once

#include <json/json.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace demo {

// What the pages reported about themselves (what they found in window.external, what their
// calls returned, where their controls lie), in the order the reports came, so that a test
// reads a page's behaviour from the server.
class PageLog {
 public:
  // One report: its fields as the page sent them. Nothing is kept for a report without fields.
  bool Add(const std::multimap<std::string, std::string>& fields);
  // Every report as one line of JSON, an object of its fields; a field sent twice keeps the
  // value sent first.
  std::string JsonLines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Json::Value> reports_;
};

}  // namespace demo
