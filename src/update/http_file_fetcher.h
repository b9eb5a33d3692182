#pragma once

#include <cstdint>
#include <string>

#include "platform/services.h"

namespace launcher {

// One transfer of one address into one local file, always from the server (never a cache).
// A failed transfer leaves no file behind.
class HttpFileFetcher {
 public:
  // A body longer than max_bytes fails the transfer, so a server cannot fill the disk; one
  // that takes longer than the deadline fails it too.
  HttpFileFetcher(const platform::Services& services, std::string url, std::string target,
                  uint64_t max_bytes, platform::HttpDeadline deadline = {});

  // Whether the whole body was stored; once it has been, later calls succeed at once.
  bool Fetch();

  const std::string& url() const { return m_url; }
  const std::string& target() const { return m_target; }

 private:
  class FileSink;

  platform::Services m_services;
  std::string m_url;
  std::string m_target;
  uint64_t m_maxBytes;
  platform::HttpDeadline m_deadline;
  bool m_done = false;
};

}  // namespace launcher
