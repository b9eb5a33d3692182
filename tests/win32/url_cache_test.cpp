// The cache cleaner emptying a URL cache that WinInet filled.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <string>
#include <vector>

#include "win32/wininet_http_client.h"
#include "win32/wininet_url_cache.h"
#include "win32_test_support.h"

namespace launcher::platform::win32_backend {
namespace {

// The source URLs of every entry the enumeration shows.
std::vector<std::string> CachedUrls() {
  std::vector<std::string> urls;
  std::vector<uint64_t> buffer(64 * 1024);  // 512 KiB, aligned for the record
  auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer.data());
  DWORD size = static_cast<DWORD>(buffer.size() * sizeof buffer[0]);
  const HANDLE search = FindFirstUrlCacheEntryA(nullptr, entry, &size);
  if (search == nullptr) return urls;
  do {
    urls.emplace_back(entry->lpszSourceUrlName);
    size = static_cast<DWORD>(buffer.size() * sizeof buffer[0]);
  } while (FindNextUrlCacheEntryA(search, entry, &size));
  FindCloseUrlCache(search);
  return urls;
}

// Stores an entry the way WinInet stores a download; `header_bytes` sets the record's size.
bool CacheEntry(const std::string& url, size_t header_bytes) {
  char file[MAX_PATH] = {};
  if (!CreateUrlCacheEntryA(url.c_str(), 0, "html", file, 0)) return false;
  const HANDLE handle =
      CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(handle, "<html></html>", 13, &written, nullptr);
  CloseHandle(handle);
  const std::string headers =
      "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(header_bytes, 'x') + "\r\n\r\n";
  FILETIME never{};
  return CommitUrlCacheEntryA(url.c_str(), file, never, never, NORMAL_CACHE_ENTRY,
                              reinterpret_cast<BYTE*>(const_cast<char*>(headers.data())),
                              static_cast<DWORD>(headers.size()), nullptr, nullptr) != 0;
}

class NullSink : public HttpBodySink {
 public:
  bool Begin(int) override { return true; }
  bool Write(std::span<const uint8_t>) override { return true; }
};

TEST(WinInetUrlCache, EmptiesACacheThatWinInetFilled) {
  WinInetUrlCache cache;
  cache.Clear();
  EXPECT_TRUE(CachedUrls().empty());

  // Pages fetched the way the client fetches its API replies, then entries of growing size,
  // so that the walk must grow its buffer on the way.
  const std::string base = launcher::testing::DemoPlatformUrl();
  WinInetHttpClient http;
  NullSink sink;
  for (const char* page : {"/login.html", "/game/play", "/gm/chat"}) {
    http.Get(HttpRequest{base + page, false}, sink);
  }
  for (size_t size : {100, 5000, 40000}) {
    ASSERT_TRUE(CacheEntry(base + "/grown/" + std::to_string(size), size));
  }
  ASSERT_GE(CachedUrls().size(), 3u);

  cache.Clear();
  EXPECT_EQ(CachedUrls(), std::vector<std::string>());
  // A second run finds nothing and does nothing.
  cache.Clear();
  EXPECT_TRUE(CachedUrls().empty());
}

TEST(WinInetUrlCache, DeletesTheOnlyEntry) {
  WinInetUrlCache cache;
  cache.Clear();
  ASSERT_TRUE(CacheEntry("http://127.0.0.1:9/only", 10));
  ASSERT_EQ(CachedUrls().size(), 1u);
  cache.Clear();
  EXPECT_TRUE(CachedUrls().empty());
}

}  // namespace
}  // namespace launcher::platform::win32_backend
