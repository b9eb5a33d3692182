#pragma once

#include <string>
#include <string_view>

#include "platform/md5.h"

namespace launcher {

// MD5 of a text as 32 lower-case hexadecimal digits. Each call returns a text of its own, so
// callers need not copy out of a buffer shared by every instance.
class Ccommon {
 public:
  explicit Ccommon(platform::Md5& md5) : md5_(md5) {}
  virtual ~Ccommon() = default;

  std::string Md5Hex(std::string_view text);

 private:
  platform::Md5& md5_;
};

}  // namespace launcher
