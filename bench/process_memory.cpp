/*
 * Reads memory figures from /proc, for one process or for a whole process tree. The tree sum takes
 * the root's own figures, then one snapshot of parent links, and walks down from the root adding
 * each descendant it can still read. Processes may end at any moment, so a failed read of a
 * descendant is skipped, while a failed read of the root gives no result.
 */
#include "process_memory.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace launcher::bench {

namespace {

// The parent of each process now running.
std::multimap<pid_t, pid_t> ChildrenByParent() {
  std::multimap<pid_t, pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // Process folders have purely numeric names; other entries of /proc are passed over.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The command name in parentheses may hold blanks; the fields after it do not.
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) continue;
    // For "42 (my app) S 7" the rest is " S 7": state S, parent 7.
    std::istringstream fields(line.substr(name_end + 1));
    std::string state;
    pid_t parent = 0;
    if (fields >> state >> parent) children.emplace(parent, std::stoi(name));
  }
  return children;
}

}  // namespace

std::optional<Memory> MemoryOf(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  if (!rollup) return std::nullopt;
  Memory memory;
  std::string key;
  long value = 0;
  std::string unit;
  // Reads word by word and compares whole keys, so "Pss_Anon:" is not taken for "Pss:". A key that
  // never appears leaves its figure at 0.
  while (rollup >> key) {
    if (key == "Rss:" && rollup >> value >> unit) memory.rss_kb = value;
    if (key == "Pss:" && rollup >> value >> unit) memory.pss_kb = value;
  }
  return memory;
}

std::optional<Memory> TreeMemoryOf(pid_t root) {
  const std::optional<Memory> own = MemoryOf(root);
  if (!own) return std::nullopt;
  Memory sum = *own;
  const std::multimap<pid_t, pid_t> children = ChildrenByParent();
  std::vector<pid_t> below;
  for (auto [first, last] = children.equal_range(root); first != last; ++first) {
    below.push_back(first->second);
  }
  // Depth first, with `below` as the stack. A process that has gone adds nothing, but its children
  // in the snapshot are still visited.
  while (!below.empty()) {
    const pid_t pid = below.back();
    below.pop_back();
    if (const std::optional<Memory> memory = MemoryOf(pid)) {
      sum.rss_kb += memory->rss_kb;
      sum.pss_kb += memory->pss_kb;
    }
    for (auto [first, last] = children.equal_range(pid); first != last; ++first) {
      below.push_back(first->second);
    }
  }
  return sum;
}

}  // namespace launcher::bench
