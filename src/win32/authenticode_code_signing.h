#pragma once

#include "platform/code_signing.h"
#include "platform/files.h"
#include "win32/win32_handles.h"

namespace launcher::platform::win32_backend {

// An update is trusted when its Authenticode signature verifies (WinVerifyTrust), its signer
// is the signer of the running executable and its version resource is not older than the
// running executable's; an unsigned running executable trusts no update. The file that passed stays
// open without write or delete sharing until the process ends (or the next check), so that nothing
// can swap it between the check and the script.
class AuthenticodeCodeSigning : public CodeSigning {
 public:
  explicit AuthenticodeCodeSigning(FileSystem& files) : files_(files) {}
  bool VerifyUpdate(const std::string& file, const UpdateSignatureSource&) override;
  void Release() override { verified_file_.reset(); }

 private:
  FileSystem& files_;
  UniqueHandle verified_file_;
};

}  // namespace launcher::platform::win32_backend
