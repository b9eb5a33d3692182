#include "util/whole_file.h"

#include <cerrno>
#include <fstream>

namespace launcher {

bool WriteWholeFile(const std::filesystem::path& path,
                    std::initializer_list<std::span<const uint8_t>> parts) {
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  for (std::span<const uint8_t> part : parts) {
    stream.write(reinterpret_cast<const char*>(part.data()),
                 static_cast<std::streamsize>(part.size()));
  }
  stream.close();
  return static_cast<bool>(stream);
}

bool ReplaceWholeFile(const std::filesystem::path& path,
                      std::initializer_list<std::span<const uint8_t>> parts,
                      std::optional<std::filesystem::perms> mode, std::error_code& error) {
  std::filesystem::path partial = path;
  partial += ".partial";
  errno = 0;
  if (!WriteWholeFile(partial, parts)) {
    // The streams keep the reason of an open or write that failed in errno alone.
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
