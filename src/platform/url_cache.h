#pragma once

namespace launcher::platform {

// The system's URL cache, the store the embedded browser takes pages and game files from.
class UrlCache {
 public:
  virtual ~UrlCache() = default;
  // Deletes every entry it can; an entry in use stays. Reports nothing.
  virtual void Clear() = 0;
};

}  // namespace launcher::platform
