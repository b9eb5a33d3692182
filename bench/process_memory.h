#pragma once

#include <sys/types.h>

#include <optional>

namespace launcher::bench {

// What a process holds, from /proc/PID/smaps_rollup.
struct Memory {
  long rss_kb = 0;
  long pss_kb = 0;  // proportional: pages shared with other processes count by their share
};

// Nothing once the process has gone.
std::optional<Memory> MemoryOf(pid_t pid);

// The process and every process below it (a web engine's helper processes), summed; their PSS
// adds up to what the program costs the machine, shared libraries counted once.
std::optional<Memory> TreeMemoryOf(pid_t root);

inline double Mb(long kb) { return static_cast<double>(kb) / 1024.0; }

}  // namespace launcher::bench
