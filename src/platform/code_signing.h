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
  // Judges what the file says of itself (is it a newer release?). A signature vouches for the
  // publisher only, so an older release of the same publisher verifies as well; a backend
  // asks this once the signature holds, and refuses the file when the answer is no.
  std::function<bool(const std::string& file)> accept_contents;
};

class CodeSigning {
 public:
  virtual ~CodeSigning() = default;
  // True only when the file is signed by the same publisher as the running client.
  virtual bool VerifyUpdate(const std::string& file, const UpdateSignatureSource& source) = 0;
};

}  // namespace launcher::platform
