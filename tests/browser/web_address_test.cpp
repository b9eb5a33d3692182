// Which addresses are web addresses (for links), where they lead, and which documents are the
// game's (for the bridge, page calls and showing the page).
#include "browser/web_address.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace launcher {
namespace {

struct AddressCase {
  std::string address;
  std::string origin;         // "scheme://host:port", empty: no web address
  bool unsafe_bytes = false;  // a web address all the same, but never handed to a browser
};

void PrintTo(const AddressCase& test_case, std::ostream* out) {
  *out << '"' << test_case.address << '"';
}

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

std::string OriginOf(const std::string& address) {
  const std::optional<WebAddress> parsed = ParseWebAddress(address);
  if (!parsed) return {};
  return parsed->scheme + "://" + parsed->host + ":" + std::to_string(parsed->port);
}

TEST_P(WebAddressTest, OnlyAbsoluteHttpAndHttpsAddressesHaveAnOrigin) {
  const AddressCase& test_case = GetParam();
  EXPECT_EQ(OriginOf(test_case.address), test_case.origin);
  EXPECT_EQ(IsBrowsableAddress(test_case.address),
            !test_case.origin.empty() && !test_case.unsafe_bytes);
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
                      AddressCase{"http://evil.test\\@api.test/", "http://evil.test:80", true},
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

struct BrowsableCase {
  std::string address;
  bool browsable;
};

void PrintTo(const BrowsableCase& test_case, std::ostream* out) {
  *out << '"' << test_case.address << '"';
}

class BrowsableAddressTest : public ::testing::TestWithParam<BrowsableCase> {};

// A web address the system browser gets as it stands only when no byte of it could be read
// otherwise: what must be percent-encoded is refused unencoded and taken encoded.
TEST_P(BrowsableAddressTest, UnsafeBytesOnlyPercentEncoded) {
  EXPECT_EQ(IsBrowsableAddress(GetParam().address), GetParam().browsable);
}

INSTANTIATE_TEST_SUITE_P(
    WebAddress, BrowsableAddressTest,
    ::testing::Values(
        BrowsableCase{"http://news.example/a?b=1&c=2;d#top", true},
        BrowsableCase{"https://news.example/~x/a-b_c.d!$'()*+,=:@/%20%22%3C%E4%B8%AD", false},
        BrowsableCase{"https://news.example/~x/a-b_c.d!$()*+,=:@/%20%22%3C%E4%B8%AD", true},
        BrowsableCase{"http://news.example/a b", false},
        BrowsableCase{"http://news.example/a%20b", true},
        BrowsableCase{"http://news.example/\"onmouseover=x", false},
        BrowsableCase{"http://news.example/a'b", false},
        BrowsableCase{"http://news.example/<script>", false},
        BrowsableCase{"http://news.example/a\\b", false},
        BrowsableCase{"http://news.example/a^b", false},
        BrowsableCase{"http://news.example/a`b", false},
        BrowsableCase{"http://news.example/{a}", false},
        BrowsableCase{"http://news.example/a|b", false},
        BrowsableCase{"http://news.example/a}", false},
        BrowsableCase{"http://news.example/\t", false},
        BrowsableCase{"http://news.example/a\nb", false},
        BrowsableCase{"http://news.example/a\rb", false},
        BrowsableCase{std::string("http://news.example/a\0b", 23), false},
        BrowsableCase{"http://news.example/\x7f", false},
        BrowsableCase{"http://news.example/\xe4\xb8\xad\xe6\x96\x87", false},
        BrowsableCase{"http://news.example/%E4%B8%AD%E6%96%87", true},
        BrowsableCase{"http://news.example/a\xff", false}));

struct TrustCase {
  std::string platform;  // `urlplatform`
  std::string document;
  bool trusted;
};

void PrintTo(const TrustCase& test_case, std::ostream* out) {
  *out << '"' << test_case.document << "\" under \"" << test_case.platform << '"';
}

class TrustedDocumentTest : public ::testing::TestWithParam<TrustCase> {};

TEST_P(TrustedDocumentTest, TheHostOrASubdomainOfItOnAnyPortWithoutDowngrade) {
  const TrustCase& test_case = GetParam();
  const std::optional<platform::TrustedHost> trusted = TrustedHostOf(test_case.platform);
  ASSERT_TRUE(trusted.has_value());
  EXPECT_EQ(IsTrustedDocument(test_case.document, *trusted), test_case.trusted);
}

const std::string kHttpApi = "http://api.game.example/api/query";
const std::string kHttpsApi = "https://api.game.example:8443/api";

INSTANTIATE_TEST_SUITE_P(
    WebAddress, TrustedDocumentTest,
    ::testing::Values(TrustCase{kHttpApi, "http://api.game.example/game/play?x=1", true},
                      TrustCase{kHttpApi, "http://api.game.example:8081/game", true},
                      TrustCase{kHttpApi, "https://api.game.example/game", true},
                      TrustCase{kHttpApi, "http://chat.api.game.example/gm", true},
                      TrustCase{kHttpApi, "https://a.b.api.game.example:9/", true},
                      TrustCase{kHttpApi, "HTTP://API.Game.Example/Play", true},
                      TrustCase{"HTTP://API.GAME.EXAMPLE/", "http://chat.api.game.example/", true},
                      // Look-alikes: a longer name ending the same, the parent domain, a sibling.
                      TrustCase{kHttpApi, "http://evilapi.game.example/", false},
                      TrustCase{kHttpApi, "http://game.example/", false},
                      TrustCase{kHttpApi, "http://www.game.example/", false},
                      TrustCase{kHttpApi, "http://api.game.example.evil.example/", false},
                      // The host named anywhere but in the host.
                      TrustCase{kHttpApi, "http://evil.example/api.game.example", false},
                      TrustCase{kHttpApi, "http://evil.example/?next=http://api.game.example/",
                                false},
                      TrustCase{kHttpApi, "http://evil.example/#api.game.example", false},
                      TrustCase{kHttpApi, "http://api.game.example@evil.example/", false},
                      TrustCase{kHttpApi, "http://api.game.example:80@evil.example/", false},
                      TrustCase{kHttpApi, "http://evil.example\\@api.game.example/", false},
                      // No downgrade from an https platform; other schemes never.
                      TrustCase{kHttpsApi, "https://api.game.example/game", true},
                      TrustCase{kHttpsApi, "https://chat.api.game.example:444/gm", true},
                      TrustCase{kHttpsApi, "http://api.game.example:8443/game", false},
                      TrustCase{kHttpsApi, "http://chat.api.game.example/gm", false},
                      TrustCase{kHttpApi, "ftp://api.game.example/", false},
                      TrustCase{kHttpApi, "file:///api.game.example/", false},
                      TrustCase{kHttpApi, "javascript:alert(1)//api.game.example", false},
                      TrustCase{kHttpApi, "about:blank", false}, TrustCase{kHttpApi, "", false},
                      TrustCase{kHttpApi, "//api.game.example/", false},
                      // An IP address matches itself only, on any port.
                      TrustCase{"http://127.0.0.1:8765/api", "http://127.0.0.1:9999/game", true},
                      TrustCase{"http://127.0.0.1:8765/api", "http://127.0.0.2:8765/game", false},
                      TrustCase{"http://0.1/api", "http://127.0.0.1/", false},
                      TrustCase{"http://0.1/api", "http://10.0.1/", false},
                      TrustCase{"http://127.1/api", "http://x.127.1/", false},
                      TrustCase{"http://0x7f.1/api", "http://a.0x7f.1/", false},
                      TrustCase{"http://[::1]:8765/api", "http://[::1]:80/game", true},
                      TrustCase{"http://[::1]:8765/api", "http://[::2]/game", false},
                      TrustCase{"http://[::1]:8765/api", "http://x.[::1]/game", false},
                      TrustCase{"http://[FE80::1]/api", "http://[fe80::1]/", true},
                      // A name that only looks numeric in part is a name.
                      TrustCase{"http://api.3com/api", "http://chat.api.3com/", true}));

// What a view may load in any frame: web addresses and the empty page, nothing that reaches
// the player's disk, a share or the system's own resources, nor script.
TEST(LoadableAddress, OnlyWebAddressesAndTheEmptyPageLoad) {
  const struct {
    std::string address;
    bool loadable;
  } cases[] = {
      {"http://127.0.0.1:8080/game/play", true},
      {"https://api.game.example/", true},
      {"HTTPS://API.GAME.EXAMPLE/", true},
      {"HtTp://ads.example/frame?x=1", true},
      // What the system browser is not handed, a view still loads as the engine gave it.
      {"http://127.0.0.1/game/play?q={\"a\":1}|b^c", true},
      {"http://127.0.0.1/\xE4\xB8\xAD?name=a b", true},
      {"about:blank", true},
      {"ABOUT:BLANK", true},
      {"About:Blank", true},
      {"about:blank#x", false},
      {"about:", false},
      {"about:config", false},
      {"file:///C:/Windows/win.ini", false},
      {"FILE:///etc/passwd", false},
      {"file://127.0.0.1/share/x", false},
      {"file://host/share/x", false},
      {"\\\\127.0.0.1\\share\\x", false},
      {"\\\\?\\UNC\\host\\share", false},
      {"//127.0.0.1/share/x", false},
      {"C:\\Windows\\win.ini", false},
      {"res://ieframe.dll/", false},
      {"mk:@MSITStore:x.chm::/a.htm", false},
      {"ms-its:x.chm::/a.htm", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"vbscript:msgbox(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://files.example/", false},
      {"http:\\\\host\\share", false},
      {"http:/host/", false},
      {"http://", false},
      {" http://api.game.example/", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLoadableAddress(c.address), c.loadable) << c.address;
  }
}

TEST(TrustedHostOf, NoHostForAnAddressThatIsNoWebAddress) {
  for (const std::string address :
       {"", "api.game.example", "ftp://api.game.example/", "http://", "file:///x"}) {
    EXPECT_FALSE(TrustedHostOf(address).has_value()) << address;
  }
  // Nothing is trusted under an empty host either.
  EXPECT_FALSE(IsTrustedDocument("http://x/", platform::TrustedHost{}));
}

}  // namespace
}  // namespace launcher
