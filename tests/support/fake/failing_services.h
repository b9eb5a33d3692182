#pragma once

#include <atomic>

#include "platform/images.h"
#include "platform/md5.h"
#include "platform/text_codec.h"

namespace launcher::platform::fake {

// Stand-ins for services that tests normally point at the real classes: every call fails (an
// all-zero digest for MD5) and is counted, so a test that forgot to wire one sees it.
class FailingMd5 : public Md5 {
 public:
  std::array<uint8_t, 16> Digest(std::span<const uint8_t> bytes) override;
  int calls() const { return calls_; }

 private:
  std::atomic<int> calls_ = 0;
};

class FailingImageDecoder : public ImageDecoder {
 public:
  std::optional<Bitmap> Decode(std::span<const uint8_t> bytes) override;
  int calls() const { return calls_; }

 private:
  std::atomic<int> calls_ = 0;
};

class FailingTextCodec : public TextCodec {
 public:
  std::optional<std::string> GbkToUtf8(std::string_view gbk) override;
  std::optional<std::string> Utf8ToGbk(std::string_view utf8) override;
  int calls() const { return calls_; }

 private:
  std::atomic<int> calls_ = 0;
};

}  // namespace launcher::platform::fake
