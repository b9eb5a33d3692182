#pragma once

#include "platform/code_signing.h"
#include "platform/files.h"

namespace launcher::platform::linux_backend {

// Linux has no Authenticode: an update is trusted when its detached Ed25519 signature,
// published beside it with ".sig", verifies with the public key in the running client's
// package. Without that key nothing is trusted.
class Ed25519CodeSigning : public CodeSigning {
 public:
  explicit Ed25519CodeSigning(FileSystem& files) : files_(files) {}
  bool VerifyUpdate(const std::string& file, const UpdateSignatureSource& source) override;

 private:
  FileSystem& files_;
};

}  // namespace launcher::platform::linux_backend
