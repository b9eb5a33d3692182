// Arbitrary bytes as config/cg.txt (UTF-8 or GBK) in an otherwise sound package.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_client.h"
#include "support/packed_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  launcher::fuzz::FuzzClient client;
  // Stored, so that each run spends its time on the text rather than on deflating it.
  const std::vector<uint8_t> executable = launcher::testing::PackedClient(
      {{"config/cg.txt", std::vector<uint8_t>(data, data + size), launcher::ZipMethod::kStored}});
  client.StartOn(executable);
  return 0;
}
