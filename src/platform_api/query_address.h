#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "package/launcher_config.h"
#include "platform/md5.h"

namespace launcher {

enum class SignedQueryType { kUserName = 1, kGsChatAddress = 2 };

// Digest inputs and addresses live in buffers of this many bytes, terminator included. A text
// that does not fit is refused rather than cut, since a cut query asks for something else.
inline constexpr size_t kQueryBufferBytes = 250;

// The signed query of the platform API: the settings' values inserted unchanged, and the MD5
// of platform, gkey, skey, the type digit, "#" and the secret. The secret itself never enters
// the address. Nothing when the digest input or the address does not fit.
std::optional<std::string> BuildSignedQuery(const GlobalSettings& settings, SignedQueryType type,
                                            platform::Md5& md5);

// The unsigned server-name query: urlplatform directly followed by the raw server key.
// Nothing when it does not fit.
std::optional<std::string> BuildServerNameQuery(const GlobalSettings& settings,
                                                std::string_view raw_server_key);

}  // namespace launcher
