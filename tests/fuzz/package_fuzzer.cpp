// Arbitrary bytes as the client's executable: the appended package through settings and
// pictures.
#include <cstddef>
#include <cstdint>

#include "fuzz_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  launcher::fuzz::FuzzClient client;
  client.StartOn({data, size});
  return 0;
}
