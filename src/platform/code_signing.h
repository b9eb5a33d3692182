#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::platform {

// What the core can offer a signature check beside the downloaded file. A backend takes what
// its scheme needs: Authenticode needs neither, a detached signature needs both.
struct UpdateSignatureSource {
  // The publisher's public key as the package's configuration carries it; may be empty.
  std::string public_key;
  // Downloads the companion published at the executable's address followed by the suffix.
  std::function<std::optional<std::vector<uint8_t>>(std::string_view suffix)> fetch_companion;
};

class CodeSigning {
 public:
  virtual ~CodeSigning() = default;
  // True only when the file is signed by the same publisher as the running client. That vouches
  // for the publisher alone: an older release verifies as well, so the caller judges the version.
  virtual bool VerifyUpdate(const std::string& file, const UpdateSignatureSource& source) = 0;
  // The caller refuses the file that verified last: a backend that keeps it open lets it go, so
  // that it can be removed.
  virtual void Release() {}
};

}  // namespace launcher::platform
