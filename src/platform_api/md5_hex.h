#pragma once

#include <string>
#include <string_view>

#include "platform/md5.h"

namespace launcher {

// MD5 of a text as 32 lower-case hexadecimal digits. Each call returns a text of its own, so
// callers need not copy out of a shared buffer.
std::string Md5Hex(platform::Md5& md5, std::string_view text);

}  // namespace launcher
