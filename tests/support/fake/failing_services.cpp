/*
 * Each call bumps its object's count and returns the failure value without looking at the input;
 * the codec's two directions share one count.
 */
#include "support/fake/failing_services.h"

namespace launcher::platform::fake {

std::array<uint8_t, 16> FailingMd5::Digest(std::span<const uint8_t>) {
  ++calls_;
  return {};
}

std::optional<Bitmap> FailingImageDecoder::Decode(std::span<const uint8_t>) {
  ++calls_;
  return std::nullopt;
}

std::optional<std::string> FailingTextCodec::GbkToUtf8(std::string_view) {
  ++calls_;
  return std::nullopt;
}

std::optional<std::string> FailingTextCodec::Utf8ToGbk(std::string_view) {
  ++calls_;
  return std::nullopt;
}

}  // namespace launcher::platform::fake
