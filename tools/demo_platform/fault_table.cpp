/*
 * Translates the names of fault kinds and keeps the fault set for each path. One mutex guards the
 * map, because requests look faults up while others change them.
 */
#include "fault_table.h"

namespace demo {

std::optional<FaultKind> ParseFaultKind(const std::string& text) {
  static const std::map<std::string, FaultKind> kinds = {
      {"none", FaultKind::kNone},         {"404", FaultKind::kNotFound},
      {"500", FaultKind::kServerError},   {"notjson", FaultKind::kNotJson},
      {"slow", FaultKind::kSlow},         {"trickle", FaultKind::kTrickle},
      {"deepjson", FaultKind::kDeepJson}, {"late", FaultKind::kLate},
  };
  const auto kind = kinds.find(text);
  if (kind == kinds.end()) return std::nullopt;
  return kind->second;
}

void FaultTable::Set(const std::string& path, FaultKind kind) {
  const std::lock_guard lock(mutex_);
  if (kind == FaultKind::kNone) {
    // A path without a fault has no entry, which Get reads as kNone; so "none" removes the entry
    // instead of storing it.
    faults_.erase(path);
  } else {
    faults_[path] = kind;
  }
}

FaultKind FaultTable::Get(const std::string& path) const {
  const std::lock_guard lock(mutex_);
  const auto fault = faults_.find(path);
  return fault == faults_.end() ? FaultKind::kNone : fault->second;
}

}  // namespace demo
