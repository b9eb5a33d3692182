#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace launcher::platform {

class TextCodec {
 public:
  virtual ~TextCodec() = default;
  // GBK (code page 936) to UTF-8; nothing when the bytes are not valid GBK.
  virtual std::optional<std::string> GbkToUtf8(std::string_view gbk) = 0;
  // UTF-8 to GBK; nothing when the text is not UTF-8 or holds a character GBK lacks.
  virtual std::optional<std::string> Utf8ToGbk(std::string_view utf8) = 0;
};

}  // namespace launcher::platform
