// The browser host: its opening sequence for each owner, the rule for the first real page, the
// events it passes on and the order in which it goes.
#include "browser/web_browser_ex.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "browser/game_dialog_callback.h"
#include "support/fake/fake_window_system.h"

namespace launcher {
namespace {

using platform::Rect;
using platform::fake::FakeWebView;
using platform::fake::FakeWindow;
using platform::fake::FakeWindowSystem;
using Log = std::vector<std::string>;

constexpr Rect kArea{20, 30, 420, 330};
constexpr int kControlId = 170;

class RecordingSink final : public BrowserEventSink {
 public:
  bool OnBeforeNavigate(int control_id, const std::string& url, bool main_frame) override {
    events.push_back("before " + std::to_string(control_id) + " " + url + Frame(main_frame));
    return cancel;
  }
  void OnDocumentComplete(int control_id, const std::string& url, bool main_frame) override {
    events.push_back("complete " + std::to_string(control_id) + " " + url + Frame(main_frame));
  }

  bool cancel = false;
  Log events;

 private:
  static std::string Frame(bool main_frame) { return main_frame ? " main" : " sub"; }
};

// A host on a window of the fake window system.
class WebBrowserExTest : public ::testing::Test {
 protected:
  WebBrowserExTest()
      : window_(windows_.MakeWindow(platform::WindowSpec{}, events_)),
        host_(std::make_unique<CWebBrowserEx>(sink_, windows_, kControlId)) {}

  FakeWindow& Window() const { return static_cast<FakeWindow&>(*window_); }
  FakeWebView& View() const { return *Window().web_views().at(0); }

  FakeWindowSystem windows_;
  platform::fake::IgnoredWindowEvents events_;
  std::unique_ptr<platform::Window> window_;
  RecordingSink sink_;
  GameDialogCallback bridge_{[] { return nullptr; }};
  std::unique_ptr<CWebBrowserEx> host_;
};

struct OpeningCase {
  std::string name;
  HostOpening steps;
  std::string address;
  bool with_bridge;
  std::string api_address;
  Log log;
};

void PrintTo(const OpeningCase& test_case, std::ostream* out) { *out << test_case.name; }

class OpeningTest : public WebBrowserExTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTest, TakesTheStepsOfItsOwnerInOrder) {
  const OpeningCase& test_case = GetParam();
  ASSERT_TRUE(host_->Create(Window(), kArea));

  host_->Open(test_case.steps, test_case.address, test_case.with_bridge ? &bridge_ : nullptr,
              test_case.api_address);

  EXPECT_EQ(View().log(), test_case.log);
  // No context menu, scroll bars, border or dialogs of the page's own, for every owner.
  EXPECT_TRUE(View().spec().silent);
  EXPECT_EQ(View().spec().bounds, kArea);
}

const std::string kHidden = "bounds 20,30,20,30";

INSTANTIATE_TEST_SUITE_P(
    WebBrowserEx, OpeningTest,
    ::testing::Values(
        OpeningCase{
            "LauncherAreaHasNoBridge",
            kLauncherAreaOpening,
            "http://portal.test/login",
            true,
            "http://api.test/",
            {kHidden, "redraw off", "navigate about:blank", "navigate http://portal.test/login"}},
        OpeningCase{"GameWindowOffersTheBridgeToTheApiHost",
                    kGameWindowOpening,
                    "http://game.test/play",
                    true,
                    "http://API.test:8080/api/query",
                    {kHidden, "redraw off", "navigate about:blank",
                     "bridge api.test +subdomains +http", "navigate http://game.test/play"}},
        OpeningCase{"GameWindowOfAnIpAddressOffersTheBridgeToItAlone",
                    kGameWindowOpening,
                    "http://127.0.0.1:8765/play",
                    true,
                    "http://127.0.0.1:8765/api",
                    {kHidden, "redraw off", "navigate about:blank", "bridge 127.0.0.1 +http",
                     "navigate http://127.0.0.1:8765/play"}},
        OpeningCase{
            "GameWindowWithAnApiAddressOfAnotherSchemeOffersNoBridge",
            kGameWindowOpening,
            "http://game.test/play",
            true,
            "ftp://api.test/",
            {kHidden, "redraw off", "navigate about:blank", "navigate http://game.test/play"}},
        OpeningCase{
            "GameWindowWithoutAnApiAddressOffersNoBridge",
            kGameWindowOpening,
            "http://game.test/play",
            true,
            "",
            {kHidden, "redraw off", "navigate about:blank", "navigate http://game.test/play"}},
        OpeningCase{
            "GameWindowWithoutABridgeObject",
            kGameWindowOpening,
            "http://game.test/play",
            false,
            "http://api.test/",
            {kHidden, "redraw off", "navigate about:blank", "navigate http://game.test/play"}},
        OpeningCase{"GmChatIsHiddenUntilItsPageComes",
                    kGmChatOpening,
                    "http://api.test/chat",
                    true,
                    "https://api.test/",
                    {kHidden, "redraw off", "navigate about:blank", "bridge api.test +subdomains",
                     "navigate http://api.test/chat"}},
        OpeningCase{"GmChatWithoutAnAddressStaysEmpty",
                    kGmChatOpening,
                    "",
                    true,
                    "http://api.test/",
                    {kHidden, "redraw off"}}),
    [](const auto& case_info) { return case_info.param.name; });

TEST_F(WebBrowserExTest, ShowPageGivesTheSizeBackAtTheHostsPlace) {
  ASSERT_TRUE(host_->Create(Window(), kArea));
  host_->Open(kLauncherAreaOpening, "http://portal.test/login");

  host_->ShowPage({300, 200});

  EXPECT_EQ(View().bounds(), (Rect{20, 30, 320, 230}));
  EXPECT_TRUE(View().redraw());
}

TEST_F(WebBrowserExTest, ViewTheSystemCannotMakeFailsCreateAndLeavesTheRestHarmless) {
  Window().set_web_views_fail(true);

  EXPECT_FALSE(host_->Create(Window(), kArea));
  host_->Open(kGameWindowOpening, "http://game.test/", &bridge_, "http://api.test/");
  host_->ShowPage({10, 10});

  EXPECT_EQ(host_->GetView(), nullptr);
}

TEST_F(WebBrowserExTest, PassesEveryFramesEventsOnWithItsControlId) {
  ASSERT_TRUE(host_->Create(Window(), kArea));

  sink_.cancel = true;
  EXPECT_TRUE(View().FireBeforeNavigate("http://a.test/", true));
  sink_.cancel = false;
  EXPECT_FALSE(View().FireBeforeNavigate("http://b.test/frame", false));
  View().FireDocumentComplete("http://b.test/frame", false);
  View().FireDocumentComplete("http://a.test/", true);

  EXPECT_EQ(sink_.events,
            (Log{"before 170 http://a.test/ main", "before 170 http://b.test/frame sub",
                 "complete 170 http://b.test/frame sub", "complete 170 http://a.test/ main"}));
}

// A page's new window: web addresses go to the player's browser, anything else nowhere, in
// every owner's view alike.
TEST_F(WebBrowserExTest, NewWindowsOfWebAddressesOpenInThePlayersBrowserOnly) {
  ASSERT_TRUE(host_->Create(Window(), kArea));
  host_->Open(kLauncherAreaOpening, "http://portal.test/login");
  const Log addresses = {"https://pay.example/top-up?u=1",
                         "HTTP://forum.example:8080/",
                         "javascript:alert(1)",
                         "file:///etc/passwd",
                         "about:blank",
                         "",
                         "news.html",
                         "//forum.example/",
                         "ftp://files.example/",
                         "http://forum.example/a b",
                         "http://forum.example/\"x",
                         "http://forum.example/\xe4\xb8\xad",
                         "http://forum.example/%E4%B8%AD%20x"};
  for (const std::string& address : addresses) View().FireNewWindow(address);

  EXPECT_EQ(windows_.opened_addresses(),
            (Log{"https://pay.example/top-up?u=1", "HTTP://forum.example:8080/",
                 "http://forum.example/%E4%B8%AD%20x"}));
  // The view navigates nowhere for it.
  EXPECT_EQ(View().navigations(), (Log{"about:blank", "http://portal.test/login"}));
}

TEST_F(WebBrowserExTest, BridgeStopsAnsweringBeforeTheViewGoes) {
  ASSERT_TRUE(host_->Create(Window(), kArea));
  host_->Open(kGameWindowOpening, "http://game.test/", &bridge_, "http://api.test/");

  host_.reset();

  ASSERT_EQ(Window().destroyed_web_view_logs().size(), 1u);
  const Log& log = Window().destroyed_web_view_logs()[0];
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "bridge none");
  EXPECT_TRUE(Window().web_views().empty());
}

struct PageCase {
  std::string url;
  bool real;
};

void PrintTo(const PageCase& test_case, std::ostream* out) { *out << '"' << test_case.url << '"'; }

class FirstRealPageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(FirstRealPageTest, BlankPageAndJavacriptDoNotCount) {
  EXPECT_EQ(IsFirstRealPage(GetParam().url), GetParam().real);
}

INSTANTIATE_TEST_SUITE_P(
    WebBrowserEx, FirstRealPageTest,
    ::testing::Values(PageCase{"about:blank", false},
                      PageCase{"http://portal.test/login?back=about:blank", false},
                      PageCase{"javacript:void(0)", false},
                      PageCase{"http://portal.test/javacript.html", false},
                      // Only the misspelt word is excluded: a javascript: address counts.
                      PageCase{"javascript:void(0)", true}, PageCase{"ABOUT:BLANK", true},
                      PageCase{"http://portal.test/login", true}, PageCase{"about:srcdoc", true}));

}  // namespace
}  // namespace launcher
