// Which addresses are web addresses (for links) and the origin they belong to (for the bridge).
#include "browser/web_address.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace launcher {
namespace {

struct AddressCase {
  std::string address;
  std::string origin;  // empty: no web address
};

void PrintTo(const AddressCase& test_case, std::ostream* out) {
  *out << '"' << test_case.address << '"';
}

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, OnlyAbsoluteHttpAndHttpsAddressesHaveAnOrigin) {
  const AddressCase& test_case = GetParam();
  EXPECT_EQ(WebOrigin(test_case.address), test_case.origin);
  EXPECT_EQ(IsBrowsableAddress(test_case.address), !test_case.origin.empty());
}

INSTANTIATE_TEST_SUITE_P(
    WebAddress, WebAddressTest,
    ::testing::Values(AddressCase{"http://api.test/query?x=1", "http://api.test:80"},
                      AddressCase{"https://api.test", "https://api.test:443"},
                      AddressCase{"HTTPS://API.Test:8443/", "https://api.test:8443"},
                      AddressCase{"http://api.test:/", "http://api.test:80"},
                      AddressCase{"http://player:secret@api.test:81/", "http://api.test:81"},
                      AddressCase{"http://[::1]:8080/api", "http://[::1]:8080"},
                      AddressCase{"http://127.0.0.1:65535", "http://127.0.0.1:65535"},
                      // The authority ends where a browser ends it: a trusted-looking name after it
                      // is not the host.
                      AddressCase{"http://evil.test#@api.test/", "http://evil.test:80"},
                      AddressCase{"http://evil.test\\@api.test/", "http://evil.test:80"},
                      AddressCase{"http://evil.test?@api.test/", "http://evil.test:80"},
                      AddressCase{"", ""}, AddressCase{"_blank", ""},
                      AddressCase{"about:blank", ""}, AddressCase{"file:///etc/passwd", ""},
                      AddressCase{"ftp://api.test/", ""}, AddressCase{"javascript:alert(1)", ""},
                      AddressCase{"news.html", ""}, AddressCase{"//api.test/", ""},
                      AddressCase{"http:/api.test", ""}, AddressCase{"http://", ""},
                      AddressCase{"http:///path", ""}, AddressCase{"http://api.test:0/", ""},
                      AddressCase{"http://api.test:65536/", ""},
                      AddressCase{"http://api.test:80x/", ""}, AddressCase{"http://[::1/", ""},
                      AddressCase{"http://a b.test/", ""}, AddressCase{" http://api.test/", ""}));

}  // namespace
}  // namespace launcher
