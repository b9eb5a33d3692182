/*
 * Collects the pages' reports as JSON objects and writes them out as lines, under one mutex.
 */
#include "page_log.h"

#include <utility>

#include "api_replies.h"

namespace demo {

bool PageLog::Add(const std::multimap<std::string, std::string>& fields) {
  if (fields.empty()) return false;
  Json::Value report(Json::objectValue);
  for (const auto& [name, value] : fields) {
    // A multimap keeps equal names in the order they were inserted, so a=1 followed by a=2 is kept
    // as "1".
    if (!report.isMember(name)) report[name] = value;
  }
  const std::lock_guard lock(mutex_);
  reports_.push_back(std::move(report));
  return true;
}

std::string PageLog::JsonLines() const {
  std::string lines;
  const std::lock_guard lock(mutex_);
  for (const Json::Value& report : reports_) lines += JsonText(report) + "\n";
  return lines;
}

}  // namespace demo
