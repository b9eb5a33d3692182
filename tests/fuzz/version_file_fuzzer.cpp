// Arbitrary bytes as the update server's version file, read by the update check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/fake/fake_platform.h"
#include "update/update_checker.h"
#include "update/update_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  launcher::platform::fake::FakePlatform fake;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fake.http.Respond("http://update.test:80/version.txt", 200, text);
  const launcher::UpdateChecker checker(fake.services(), "1.0", "update.test", 80, "/version.txt",
                                        "/launcher", "");
  checker.Check(launcher::UpdateScope::kCompareOnly);
  launcher::ParseVersionPair(text);
  return 0;
}
