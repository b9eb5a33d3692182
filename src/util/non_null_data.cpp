/*
 * An empty span's own pointer may be null, so a static byte stands in.
 */
#include "util/non_null_data.h"

namespace launcher {

const uint8_t* NonNullData(std::span<const uint8_t> bytes) {
  static const uint8_t kNothing = 0;
  return bytes.empty() ? &kNothing : bytes.data();
}

}  // namespace launcher
