// Calls into the page: the argument text split into string arguments, and the page events.
#include "browser/web_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/fake/fake_web_view.h"
#include "support/fake/fake_window_system.h"

namespace launcher {
namespace {

using platform::fake::FakeWebView;
using platform::fake::FakeWindow;
using platform::fake::FakeWindowSystem;
using Pieces = std::vector<std::string>;
using PageCall = FakeWebView::PageCall;

// One text for SplitScriptArguments and the pieces it must give, in order; an empty list means
// that no argument is left.
struct SplitCase {
  std::string text;
  Pieces pieces;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter. The
// quotes keep an empty text or outer spaces visible in a failure message.
void PrintTo(const SplitCase& test_case, std::ostream* out) {
  *out << '"' << test_case.text << '"';
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsAtEveryCommaAndDropsEmptyPieces) {
  EXPECT_EQ(SplitScriptArguments(GetParam().text), GetParam().pieces);
}

// Empty pieces vanish wherever they stand, so "a,,b," gives two pieces and ",,," none. Spaces are
// kept, since nothing is trimmed. The Chinese case holds because no byte of a multi-byte UTF-8
// character equals a comma.
INSTANTIATE_TEST_SUITE_P(WebPage, SplitTest,
                         ::testing::Values(SplitCase{"a,,b,", Pieces{"a", "b"}},
                                           SplitCase{"", Pieces{}}, SplitCase{",", Pieces{}},
                                           SplitCase{",,,", Pieces{}}, SplitCase{",a", Pieces{"a"}},
                                           SplitCase{"a", Pieces{"a"}},
                                           SplitCase{" a , b ", Pieces{" a ", " b "}},
                                           SplitCase{"2,-10,20,1", Pieces{"2", "-10", "20", "1"}},
                                           SplitCase{"区,服", Pieces{"区", "服"}}));

class NoViewEvents final : public platform::WebViewEvents {
 public:
  bool OnBeforeNavigate(const std::string&, bool) override { return false; }
  void OnDocumentComplete(const std::string&, bool) override {}
};

// Member order matters here: the constructor builds window_ from windows_ and window_events_, then
// view_ from window_ and view_events_, so those must be declared first. Destruction runs in
// reverse, so page_ goes before the view whose raw pointer it was given.
class WebPageTest : public ::testing::Test {
 protected:
  WebPageTest()
      : window_(windows_.MakeWindow(platform::WindowSpec{}, window_events_)),
        view_(window_->CreateWebView({}, view_events_)) {}

  // The cast is unchecked and relies on the view having been made by the fake window system.
  const std::vector<PageCall>& Calls() const {
    return static_cast<FakeWebView&>(*view_).page_calls();
  }

  FakeWindowSystem windows_;
  platform::fake::IgnoredWindowEvents window_events_;
  NoViewEvents view_events_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::WebView> view_;
  CWebPage page_;
};

TEST_F(WebPageTest, WithoutADocumentNothingIsCalled) {
  EXPECT_FALSE(page_.HasDocument());
  EXPECT_FALSE(page_.CallScriptFunction("isReady"));
  EXPECT_FALSE(page_.SendPageEvent(2, {1, 2, 0}));

  page_.AttachDocument(view_.get());
  // Attaching null takes the document away again. The empty record then shows that the view
  // attached before is no longer called.
  page_.AttachDocument(nullptr);
  EXPECT_FALSE(page_.CallScriptFunction("isReady"));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(WebPageTest, CallsTheFunctionWithThePiecesAsStrings) {
  page_.AttachDocument(view_.get());

  EXPECT_TRUE(page_.CallScriptFunction("isReady"));
  EXPECT_TRUE(page_.CallScriptFunction("show", "a,,b,"));
  // Eight pieces are the most a call takes, so this is the last size that must pass.
  EXPECT_TRUE(page_.CallScriptFunction("eight", "1,2,3,4,5,6,7,8"));

  EXPECT_EQ(Calls(), (std::vector<PageCall>{{"isReady", {}},
                                            {"show", {"a", "b"}},
                                            {"eight", {"1", "2", "3", "4", "5", "6", "7", "8"}}}));
}

// More than the eight arguments of the block: the call is refused whole.
TEST_F(WebPageTest, NinePiecesAreRefused) {
  page_.AttachDocument(view_.get());

  // The ninth piece must not simply be cut off: the result is false and the view records no call
  // at all.
  EXPECT_FALSE(page_.CallScriptFunction("nine", "1,2,3,4,5,6,7,8,9"));

  EXPECT_TRUE(Calls().empty());
}

TEST_F(WebPageTest, PageEventsGoToClientCallJsInDecimal) {
  page_.AttachDocument(view_.get());

  // The event number becomes the first argument and the values follow, each as its own string with
  // its sign kept. With no values, as for event 3, the number stands alone.
  EXPECT_TRUE(page_.SendPageEvent(2, {640, -3, 1}));
  EXPECT_TRUE(page_.SendPageEvent(3, {}));

  EXPECT_EQ(Calls(), (std::vector<PageCall>{{"clientCallJs", {"2", "640", "-3", "1"}},
                                            {"clientCallJs", {"3"}}}));
}

}  // namespace
}  // namespace launcher
