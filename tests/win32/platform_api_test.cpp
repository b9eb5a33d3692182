// The signed platform requests on Windows: advapi32's MD5 signs, WinInet asks the demo platform.
#include <gtest/gtest.h>

#include "win32/win32_platform.h"
#include "platform_api/platform_api_client.h"
#include "support/demo_settings.h"
#include "win32_test_support.h"

namespace launcher::testing {
namespace {

TEST(PlatformApiOnWindows, SignsWithAdvapiMd5AndReadsTheRepliesThroughWinInet) {
  platform::win32_backend::Win32Platform platform;
  platform::Services services = platform.services();
  const std::string base = DemoPlatformUrl();
  GlobalSettings settings = DemoPlatformSettings(base + "/api/");
  PlatformApiClient client(services, settings);
  client.ExtractServerKey("http://127.0.0.1/game/play?user=demo&skey=42&t=1");
  // The demo platform answers only a query whose signature it can check.
  EXPECT_EQ(client.QueryUserName(), "逍遥剑客") << client.LastFailure();
  EXPECT_EQ(client.QueryServerName(), "青龙一区") << client.LastFailure();
  EXPECT_EQ(client.QueryGsChatAddress(), base + "/gm/chat") << client.LastFailure();
}

}  // namespace
}  // namespace launcher::testing
