/*
 * Checks a downloaded update against its detached signature: fetches the signature first, then
 * maps the file and verifies it. A missing key, fetcher, signature or mapping refuses the update.
 */
#include "linux/ed25519_code_signing.h"

#include "linux/ed25519.h"

namespace launcher::platform::linux_backend {

bool Ed25519CodeSigning::VerifyUpdate(const std::string& file,
                                      const UpdateSignatureSource& source) {
  if (source.public_key.empty() || !source.fetch_companion) return false;
  const auto signature = source.fetch_companion(".sig");
  // Tested before the file is mapped, so an answer of the wrong size costs no work on it.
  if (!signature || signature->size() != ed25519::kSignatureSize) return false;
  // Mapped rather than read: Ed25519 signs the message in one piece.
  const auto mapped = files_.MapReadOnly(file, nullptr);
  if (!mapped) return false;
  return ed25519::Verify(source.public_key, mapped->Bytes(), *signature);
}

}  // namespace launcher::platform::linux_backend
