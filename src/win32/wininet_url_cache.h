#pragma once

#include "platform/url_cache.h"

namespace launcher::platform::win32_backend {

// The WinInet URL cache, emptied by walking it with FindFirstUrlCacheEntryA and
// FindNextUrlCacheEntryA and deleting each entry by its source URL.
class WinInetUrlCache : public UrlCache {
 public:
  void Clear() override;
};

}  // namespace launcher::platform::win32_backend
