#include "win32/wininet_url_cache.h"

#include <windows.h>
#include <wininet.h>

#include <memory>
#include <new>

namespace launcher::platform::win32_backend {

namespace {

// One buffer for the whole walk; it only grows, to the largest entry met.
class EntryBuffer {
 public:
  // False when the memory cannot be had; the buffer is then empty.
  bool Resize(DWORD size) {
    bytes_.reset(new (std::nothrow) uint8_t[size]);
    size_ = bytes_ != nullptr ? size : 0;
    return bytes_ != nullptr;
  }
  INTERNET_CACHE_ENTRY_INFOA* entry() {
    return reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(bytes_.get());
  }
  DWORD capacity() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  DWORD size_ = 0;
};

}  // namespace

void WinInetUrlCache::Clear() {
  DWORD needed = 0;
  if (const HANDLE probe = FindFirstUrlCacheEntryA(nullptr, nullptr, &needed)) {
    FindCloseUrlCache(probe);  // no system answers so, but a handle must not leak
    return;
  }
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return;  // empty, or cannot be read
  EntryBuffer buffer;
  if (needed < sizeof(INTERNET_CACHE_ENTRY_INFOA) || !buffer.Resize(needed)) return;
  const HANDLE search = FindFirstUrlCacheEntryA(nullptr, buffer.entry(), &needed);
  if (search == nullptr) return;
  // Deletions that fail (an entry in use) are passed over.
  DeleteUrlCacheEntryA(buffer.entry()->lpszSourceUrlName);
  for (;;) {
    // Each call is told the whole buffer, which the previous answer may have shrunk.
    needed = buffer.capacity();
    if (FindNextUrlCacheEntryA(search, buffer.entry(), &needed)) {
      DeleteUrlCacheEntryA(buffer.entry()->lpszSourceUrlName);
    } else if (GetLastError() == ERROR_INSUFFICIENT_BUFFER && needed > buffer.capacity()) {
      // The same entry is read again into the larger buffer.
      if (!buffer.Resize(needed)) break;
    } else {
      break;  // normally ERROR_NO_MORE_ITEMS
    }
  }
  FindCloseUrlCache(search);
}

}  // namespace launcher::platform::win32_backend
