#include "util/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "util/non_null_data.h"

namespace launcher {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// stdio rather than a file stream, which would bring the C++ runtime's locale code into the
// client. A path is wide on Windows, where only the wide call opens every name.
std::FILE* OpenForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& path,
                    std::initializer_list<std::span<const uint8_t>> parts) {
  std::unique_ptr<std::FILE, FileCloser> file(OpenForWriting(path));
  if (!file) return false;
  bool written = true;
  for (std::span<const uint8_t> part : parts) {
    written = written && std::fwrite(NonNullData(part), 1, part.size(), file.get()) == part.size();
  }
  // Closing flushes what stdio still holds: a full disk may show only then.
  return std::fclose(file.release()) == 0 && written;
}

bool ReplaceWholeFile(const std::filesystem::path& path,
                      std::initializer_list<std::span<const uint8_t>> parts,
                      std::optional<std::filesystem::perms> mode, std::error_code& error) {
  std::filesystem::path partial = path;
  partial += ".partial";
  errno = 0;
  if (!WriteWholeFile(partial, parts)) {
    // stdio keeps the reason of an open or write that failed in errno alone.
    error = std::error_code(errno, std::generic_category());
  } else {
    error.clear();
    if (mode) std::filesystem::permissions(partial, *mode, error);
    if (!error) std::filesystem::rename(partial, path, error);
    if (!error) return true;
  }
  std::error_code ignored;
  std::filesystem::remove(partial, ignored);
  return false;
}

}  // namespace launcher
