#pragma once

#include "platform/text_codec.h"

namespace launcher::platform::win32_backend {

// GBK through the system's code page 936 tables.
class CodePageTextCodec : public TextCodec {
 public:
  std::optional<std::string> GbkToUtf8(std::string_view gbk) override;
  std::optional<std::string> Utf8ToGbk(std::string_view utf8) override;
};

}  // namespace launcher::platform::win32_backend
