// Authenticode: an update is trusted only when it verifies and its signer is ours. The
// Authenticode cases run from a copy of this program signed by the fixture's publisher; the
// UnsignedClient case runs from the unsigned build.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/temp_dir.h"
#include "win32/authenticode_code_signing.h"
#include "win32/win32_file_system.h"
#include "win32_test_support.h"

namespace launcher::platform::win32_backend {
namespace {

using launcher::testing::SigningFixtureDirectory;
using launcher::testing::TempDir;
using launcher::testing::TrustedTestRoot;

class SignedUpdates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = std::make_unique<TrustedTestRoot>(SigningFixtureDirectory() + "\\root.cer");
  }
  static void TearDownTestSuite() { root_.reset(); }

  // A copy of a fixture file in this test's own folder, where it may be changed or removed.
  std::string Copy(const std::string& name) {
    const std::string copy = dir_.path().string() + "\\" + name;
    launcher::testing::CopyFileOrFail(SigningFixtureDirectory() + "\\" + name, copy);
    return copy;
  }
  bool Verify(const std::string& file) { return signing_.VerifyUpdate(file, {}); }

  static inline std::unique_ptr<TrustedTestRoot> root_;
  TempDir dir_;
  Win32FileSystem files_;
  AuthenticodeCodeSigning signing_{files_};
};

using Authenticode = SignedUpdates;
using UnsignedClient = SignedUpdates;

TEST_F(Authenticode, AcceptsAnUpdateOfTheSamePublisherAndHoldsIt) {
  const std::string update = Copy("payload_same.exe");
  ASSERT_TRUE(Verify(update));
  // Until the process ends nobody may change, replace or remove the checked file.
  EXPECT_FALSE(launcher::testing::OpensForWriting(update));
  EXPECT_FALSE(files_.Remove(update));
  const std::wstring wide = dir_.path().wstring() + L"\\payload_same.exe";
  EXPECT_FALSE(MoveFileW(wide.c_str(), (wide + L".moved").c_str()));
  // Reading stays possible.
  EXPECT_NE(files_.OpenForReading(update), nullptr);
}

TEST_F(Authenticode, AcceptsACertificateRenewedForTheSameKey) {
  EXPECT_TRUE(Verify(Copy("payload_renewed.exe")));
}

TEST_F(Authenticode, RefusesUnsignedTamperedForeignAndUntrustedFiles) {
  for (const char* name : {"payload_unsigned.exe", "payload_tampered.exe", "payload_other.exe",
                           "payload_untrusted_same_key.exe", "payload_not_pe.exe"}) {
    const std::string file = Copy(name);
    EXPECT_FALSE(Verify(file)) << name;
    // A refused file is let go at once, so that the caller can delete it.
    EXPECT_TRUE(files_.Remove(file)) << name;
  }
  EXPECT_FALSE(Verify(dir_.path().string() + "\\missing.exe"));
  EXPECT_FALSE(Verify("\xFF\xFE"));
}

TEST_F(Authenticode, LetsGoOfTheEarlierFileOnTheNextCheck) {
  const std::string first = Copy("payload_same.exe");
  const std::string second = Copy("payload_other.exe");
  ASSERT_TRUE(Verify(first));
  EXPECT_FALSE(Verify(second));
  EXPECT_TRUE(files_.Remove(first));
}

TEST_F(UnsignedClient, TrustsNoUpdate) { EXPECT_FALSE(Verify(Copy("payload_same.exe"))); }

}  // namespace
}  // namespace launcher::platform::win32_backend
