/*
 * Builds executables with data behind them, wholly in memory. The functions stack up: a version
 * becomes a one-entry ZIP archive, and the archive's bytes go behind the stub image.
 */
#include "support/packed_client.h"

#include <string>

#include "support/executable_fixture.h"

namespace launcher::testing {

std::vector<uint8_t> ExecutableStub() {
  // The section ends at 0x200 + 0x100 = 0x300, which is also the file size, so appended bytes
  // start right at its end.
  return PeImage({.nt_headers = 0x40,
                  .sections = {{.raw_pointer = 0x200, .raw_size = 0x100}},
                  .file_size = 0x300});
}

std::vector<uint8_t> ExecutableWith(std::span<const uint8_t> appended) {
  std::vector<uint8_t> executable = ExecutableStub();
  executable.insert(executable.end(), appended.begin(), appended.end());
  return executable;
}

std::vector<uint8_t> PackedClient(const std::vector<ZipSource>& entries) {
  return ExecutableWith(MakeZip(entries));
}

std::vector<uint8_t> PackedClientOfVersion(std::string_view version) {
  return PackedClient(
      {{"config/cg.txt", TextBytes("[global]\nversion=" + std::string(version) + "\n")}});
}

}  // namespace launcher::testing
