#include "win32/authenticode_code_signing.h"

// windows.h comes first: the other system headers build on it.
#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {

namespace {

// Signers are the same publisher when their certificates carry the same public key (the
// SubjectPublicKeyInfo: algorithm and key bits). A certificate renewed for the same key keeps
// the publisher; anybody else would need the private key to make a signature that verifies.
struct SignerKey {
  std::string algorithm;
  std::vector<uint8_t> key;
  bool operator==(const SignerKey&) const = default;
};

std::optional<SignerKey> KeyOf(const CERT_CONTEXT* certificate) {
  if (certificate == nullptr || certificate->pCertInfo == nullptr) return std::nullopt;
  const CERT_PUBLIC_KEY_INFO& info = certificate->pCertInfo->SubjectPublicKeyInfo;
  if (info.Algorithm.pszObjId == nullptr || info.PublicKey.pbData == nullptr) return std::nullopt;
  return SignerKey{info.Algorithm.pszObjId,
                   {info.PublicKey.pbData, info.PublicKey.pbData + info.PublicKey.cbData}};
}

// Nothing is fetched from the network during the check, so revocation is not checked: an
// offline player could never update otherwise. Every other fault of the signer's chain counts.
constexpr DWORD kIgnoredChainErrors =
    CERT_TRUST_REVOCATION_STATUS_UNKNOWN | CERT_TRUST_IS_OFFLINE_REVOCATION;

// Windows refuses an untrusted chain in WinVerifyTrust already; Wine does not, so the chain of
// the signer is looked at here as well.
bool ChainTrusted(const CRYPT_PROVIDER_SGNR& signer) {
  return signer.pChainContext != nullptr &&
         (signer.pChainContext->TrustStatus.dwErrorStatus & ~kIgnoredChainErrors) == 0;
}

// The signer of a file whose signature verifies, else nothing. `file` may be null, and then
// WinVerifyTrust opens the path itself.
std::optional<SignerKey> VerifiedSigner(const std::wstring& path, HANDLE file) {
  WINTRUST_FILE_INFO file_info{};
  file_info.cbStruct = sizeof file_info;
  file_info.pcwszFilePath = path.c_str();
  file_info.hFile = file;
  WINTRUST_DATA data{};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file_info;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  const HWND no_window = static_cast<HWND>(INVALID_HANDLE_VALUE);

  std::optional<SignerKey> signer;
  if (WinVerifyTrust(no_window, &action, &data) == ERROR_SUCCESS) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data.hWVTStateData);
    CRYPT_PROVIDER_SGNR* first_signer =
        provider != nullptr ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    CRYPT_PROVIDER_CERT* certificate = first_signer != nullptr && ChainTrusted(*first_signer)
                                           ? WTHelperGetProvCertFromChain(first_signer, 0)
                                           : nullptr;
    if (certificate != nullptr) signer = KeyOf(certificate->pCert);
  }
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(no_window, &action, &data);
  return signer;
}

// The file version of the version resource (major, minor, build, revision in one number);
// nothing when the file has none.
std::optional<uint64_t> FileVersion(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<uint8_t> info(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return std::nullopt;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
      fixed == nullptr || length < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  return (uint64_t{fixed->dwFileVersionMS} << 32) | fixed->dwFileVersionLS;
}

// The program of an update may not be older than the running one's: an old build of the same
// publisher verifies as well as a new one. A release that changes only the package keeps the
// program's version, so equal passes.
bool ProgramNotOlder(const std::wstring& running, const std::wstring& update) {
  const std::optional<uint64_t> current = FileVersion(running);
  if (!current) return true;
  const std::optional<uint64_t> offered = FileVersion(update);
  return offered && *offered >= *current;
}

}  // namespace

bool AuthenticodeCodeSigning::VerifyUpdate(const std::string& file, const UpdateSignatureSource&) {
  verified_file_.reset();
  const std::optional<std::wstring> running = Widen(files_.ExecutablePath());
  const std::optional<std::wstring> update = Widen(file);
  if (!running || running->empty() || !update || update->empty()) return false;
  const std::optional<SignerKey> publisher = VerifiedSigner(*running, nullptr);
  if (!publisher) return false;
  // Opened before the check and checked through this handle, which shares reading only.
  UniqueHandle handle =
      AdoptFileHandle(CreateFileW(update->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle == nullptr || VerifiedSigner(*update, handle.get()) != publisher) return false;
  if (!ProgramNotOlder(*running, *update)) return false;
  verified_file_ = std::move(handle);
  return true;
}

}  // namespace launcher::platform::win32_backend
