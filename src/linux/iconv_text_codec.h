/*
 * Converts whole strings between GBK and UTF-8, opening an iconv converter per call.
 */
#pragma once

#include "platform/text_codec.h"

namespace launcher::platform::linux_backend {

class IconvTextCodec : public TextCodec {
 public:
  // One invalid or cut-off sequence gives nullopt, not partial text.
  std::optional<std::string> GbkToUtf8(std::string_view gbk) override;
  std::optional<std::string> Utf8ToGbk(std::string_view utf8) override;
};

}  // namespace launcher::platform::linux_backend
