// Arbitrary bytes as the update server's version file, read by the update check: one line of
// at most 126 bytes is taken, and nothing is left behind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_require.h"
#include "support/fake/fake_platform.h"
#include "update/update_checker.h"
#include "update/update_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  launcher::platform::fake::FakePlatform fake;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fake.http.Respond("http://update.test:80/version.txt", 200, text);
  const launcher::UpdateChecker checker(fake.services(), "1.0", "update.test", 80, "/version.txt",
                                        "/launcher", "");
  const launcher::UpdateCheckReport report = checker.Check(launcher::UpdateScope::kCompareOnly);
  FUZZ_REQUIRE(report.result == launcher::UPD_UP_TO_DATE && report.remote_version);
  const std::string_view line = *report.remote_version;
  FUZZ_REQUIRE(line.size() <= 126 && text.starts_with(line));
  FUZZ_REQUIRE(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
  FUZZ_REQUIRE(fake.files.Paths().empty() && fake.http.requests().size() == 1);
  launcher::ParseVersionPair(text);
  return 0;
}
