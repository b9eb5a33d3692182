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

 private:
  class FileSink;

  platform::Services services_;
  std::string url_;
  std::string target_;
  uint64_t max_bytes_;
  platform::HttpDeadline deadline_;
  bool done_ = false;
};

}  // namespace launcher
