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

// Every byte but letters, digits, "-", "_", "." and "~" as "%" and two hex digits: a server
// key comes from the game address, which a page chooses, and must stay one value of the query
// rather than end it or move it to another host ("@evil.example/").
std::string PercentEncode(std::string_view text);

// The signed query of the platform API: the settings' values inserted unchanged but for skey,
// which is percent-encoded, and the MD5 of platform, gkey, skey (its own bytes), the type
// digit, "#" and the secret. The secret itself never enters the address. Nothing when the
// digest input or the address does not fit.
std::optional<std::string> BuildSignedQuery(const GlobalSettings& settings, SignedQueryType type,
                                            platform::Md5& md5);

// The unsigned server-name query: urlplatform directly followed by the raw server key,
// percent-encoded.
// Nothing when it does not fit.
std::optional<std::string> BuildServerNameQuery(const GlobalSettings& settings,
                                                std::string_view raw_server_key);

}  // namespace launcher
