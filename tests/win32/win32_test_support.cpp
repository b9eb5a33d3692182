/*
 * Gives the Win32 tests their environment lookups, file checks, child processes and a temporary
 * root certificate. Text is UTF-8 at the interface and is widened just before each wide system
 * call; text that cannot be widened becomes an empty string. Settings go from the environment
 * through RequiredEnvironment, and the fixture folder also through FromHostPath. The certificate
 * object changes the current user's store in its constructor and undoes that in its destructor, so
 * it has to outlive the checks that rely on the root.
 */
#include "win32_test_support.h"

#include <gtest/gtest.h>
#include <wincrypt.h>

#include <algorithm>

#include "support/temp_dir.h"
#include "win32/wide_text.h"

namespace launcher::testing {

using platform::win32_backend::Narrow;
using platform::win32_backend::Widen;

platform::Rect PlacedIn(HWND child, HWND parent) {
  RECT rect = {};
  GetWindowRect(child, &rect);
  // A RECT is laid out as two POINTs, so a count of 2 converts both corners from screen to client
  // coordinates.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

std::string EnvironmentValue(const char* name) {
  const std::wstring wide_name = Widen(name).value_or(L"");
  std::wstring value(32768, L'\0');
  const DWORD length =
      GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
  // On success the length excludes the terminator; a value too big for the buffer gives the size
  // needed instead. Zero covers both an unset and an empty variable.
  if (length == 0 || length >= value.size()) return {};
  value.resize(length);
  return Narrow(value);
}

std::string RequiredEnvironment(const char* name) {
  const std::string value = EnvironmentValue(name);
  // ASSERT_ macros need a void function, so the failure is recorded and the caller goes on with an
  // empty string.
  EXPECT_FALSE(value.empty()) << name << " is not set: run this test through ctest";
  return value;
}

std::string FromHostPath(const std::string& path) {
  // Only a leading slash marks a host path: "C:/x" keeps its forward slashes, and an empty path
  // stays empty.
  if (path.empty() || path.front() != '/') return path;
  std::string windows = "Z:" + path;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

std::string DemoPlatformUrl() { return RequiredEnvironment("LAUNCHER_DEMO_PLATFORM_URL"); }

std::string SigningFixtureDirectory() {
  return FromHostPath(RequiredEnvironment("LAUNCHER_SIGNING_FIXTURES"));
}

bool OpensForWriting(const std::string& path) {
  const std::wstring wide = Widen(path).value_or(L"");
  // Sharing only reads makes the open fail while another handle has write access. OPEN_EXISTING
  // creates nothing, so a missing file also answers false.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

void CopyFileOrFail(const std::string& from, const std::string& to) {
  const std::wstring wide_from = Widen(from).value_or(L"");
  const std::wstring wide_to = Widen(to).value_or(L"");
  // FALSE lets the copy overwrite an existing target. A failed assertion leaves only this
  // function; the calling test runs on.
  ASSERT_TRUE(CopyFileW(wide_from.c_str(), wide_to.c_str(), FALSE))
      << "cannot copy " << from << " to " << to << " (error " << GetLastError() << ")";
}

ProcessResult RunProcess(const std::string& command_line, const std::string& directory,
                         std::chrono::milliseconds time_out, DWORD creation_flags) {
  ProcessResult result;
  std::wstring command = Widen(command_line).value_or(L"");
  const std::wstring wide_directory = Widen(directory).value_or(L"");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the mutable buffer. With no application
  // name, the program is the first token of that line.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, creation_flags, nullptr,
                      wide_directory.empty() ? nullptr : wide_directory.c_str(), &startup,
                      &process)) {
    return result;
  }
  result.started = true;
  CloseHandle(process.hThread);
  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(time_out.count())) ==
      WAIT_OBJECT_0) {
    result.ended = true;
    GetExitCodeProcess(process.hProcess, &result.exit_code);
  } else {
    // The exit code is not read on this path and stays 0, so callers must check `ended` before
    // trusting it.
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hProcess);
  return result;
}

namespace {

// The registry part of the current user's ROOT store, committed at once: the system's chain
// engine keeps the store open, and a change left to the store's closing would be lost.
HCERTSTORE OpenRootStore() {
  return CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER,
                       L"Root");
}

void CommitAndClose(HCERTSTORE store) {
  CertControlStore(store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
  CertCloseStore(store, 0);
}

}  // namespace

TrustedTestRoot::TrustedTestRoot(const std::string& der_file)
    : der_(ReadFileBytes(std::filesystem::path(Widen(der_file).value_or(L"")))) {
  const HCERTSTORE store = OpenRootStore();
  // A constructor cannot use ASSERT_ macros, so the check is followed by an explicit return.
  EXPECT_NE(store, nullptr);
  if (store == nullptr) return;
  // A copy of the certificate left by an earlier run is replaced, so adding it again succeeds.
  EXPECT_TRUE(CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der_.data(),
                                               static_cast<DWORD>(der_.size()),
                                               CERT_STORE_ADD_REPLACE_EXISTING, nullptr))
      << "the test root cannot be trusted (error " << GetLastError() << ")";
  CommitAndClose(store);
}

TrustedTestRoot::~TrustedTestRoot() {
  const HCERTSTORE store = OpenRootStore();
  if (store == nullptr) return;
  // The constructor's store handle is long closed, so the entry is found again by comparing with a
  // context rebuilt from the kept bytes.
  const CERT_CONTEXT* certificate =
      CertCreateCertificateContext(X509_ASN_ENCODING, der_.data(), static_cast<DWORD>(der_.size()));
  if (certificate != nullptr) {
    const CERT_CONTEXT* stored = CertFindCertificateInStore(
        store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, certificate, nullptr);
    if (stored != nullptr) CertDeleteCertificateFromStore(stored);  // frees `stored`
    CertFreeCertificateContext(certificate);
  }
  CommitAndClose(store);
}

}  // namespace launcher::testing
