#pragma once

#include "platform/text_codec.h"

namespace launcher::platform::linux_backend {

class IconvTextCodec : public TextCodec {
 public:
  std::optional<std::string> GbkToUtf8(std::string_view gbk) override;
};

}  // namespace launcher::platform::linux_backend
