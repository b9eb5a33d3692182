#include "util/whole_file.h"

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

}  // namespace launcher
