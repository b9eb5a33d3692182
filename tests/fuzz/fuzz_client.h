#pragma once

#include <cstdint>
#include <span>

#include "linux/iconv_text_codec.h"
#include "linux/png_image_decoder.h"
#include "package/launcher_config.h"
#include "support/fake/fake_platform.h"

namespace launcher::fuzz {

// The client's start-up on the fake platform, with the real PNG decoder and GBK codec: the
// executable file holds the given bytes, and the package behind it goes through every step
// that reads it (package, settings, pictures).
class FuzzClient {
 public:
  FuzzClient();
  void StartOn(std::span<const uint8_t> executable);

 private:
  platform::linux_backend::PngImageDecoder decoder_;
  platform::linux_backend::IconvTextCodec codec_;
  platform::fake::FakePlatform fake_;
};

}  // namespace launcher::fuzz
