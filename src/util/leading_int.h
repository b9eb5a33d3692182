#pragma once

#include <cstdint>
#include <string_view>

namespace launcher {

// C atoi: leading white space, an optional sign, decimal digits up to the first other
// character; 0 when there are no digits. A value beyond 32 bits is clamped, not undefined.
int32_t ParseLeadingInt(std::string_view text);

}  // namespace launcher
