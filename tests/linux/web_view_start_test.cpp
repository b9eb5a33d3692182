// When a real WebKit view is made: the web engine starts only once the window that holds the view
// has put its first frame on the screen, and a window that waits hidden gets its page all the
// same.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "linux/gtk_platform_window.h"
#include "linux/gtk_window_system.h"
#include "ui_test_support.h"

namespace launcher::testing {
namespace {

using platform::WindowKind;

// Whether a WebKit view lies anywhere inside `widget`.
bool HoldsWebView(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget)) return true;
  if (!GTK_IS_CONTAINER(widget)) return false;
  bool found = false;
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer seen) {
        *static_cast<bool*>(seen) = *static_cast<bool*>(seen) || HoldsWebView(child);
      },
      &found);
  return found;
}

class WebViewStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = platform::linux_backend::MakeGtkWindowSystem();
    ASSERT_NE(system_, nullptr);
    server_.Serve("/page.html", "<!DOCTYPE html><p>page</p>");
    window_ = system_->MakeWindow({.kind = WindowKind::kPainted,
                                   .role = "start",
                                   .title = "start",
                                   .bounds = {200, 200, 600, 500}},
                                  events_);
    view_ = window_->CreateWebView({.bounds = {0, 0, 400, 300}}, page_);
    ASSERT_NE(view_, nullptr);
    view_->Navigate("about:blank");
    view_->Navigate(server_.Url("/page.html"));
  }

  bool HoldsWebView() const {
    auto* window = dynamic_cast<platform::linux_backend::GtkPlatformWindow*>(window_.get());
    return window != nullptr && launcher::testing::HoldsWebView(GTK_WIDGET(window->gtk_window()));
  }

  std::unique_ptr<platform::WindowSystem> system_;
  PageServer server_;
  RecordingWindow events_;
  RecordingWebView page_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::WebView> view_;
};

TEST_F(WebViewStartTest, ViewOfAWindowBeingShownComesAfterTheWindowsFirstFrame) {
  window_->Show(platform::kSwShow);
  EXPECT_FALSE(HoldsWebView());
  int paints_when_made = -1;
  ASSERT_TRUE(PumpUntil([&] {
    if (paints_when_made < 0 && HoldsWebView()) paints_when_made = events_.paints;
    return page_.Completed("/page.html", true);
  }));
  EXPECT_GT(paints_when_made, 0);
  // The last address asked for meanwhile is the one loaded.
  EXPECT_EQ(server_.Hits("/page.html"), 1);
}

TEST_F(WebViewStartTest, ViewOfAHiddenWindowLoadsItsPageAllTheSame) {
  ASSERT_TRUE(PumpUntil([&] { return page_.Completed("/page.html", true); }));
  EXPECT_EQ(events_.paints, 0);
}

TEST_F(WebViewStartTest, ViewLetGoBeforeItWasMadeLoadsNothing) {
  window_->Show(platform::kSwShow);
  view_.reset();
  PumpFor(1500ms);
  EXPECT_GT(events_.paints, 0);
  EXPECT_EQ(server_.Hits("/page.html"), 0);
  EXPECT_FALSE(HoldsWebView());
}

// The size the page saw, from the last report of /size.html ("WIDTHxHEIGHT"), empty before one.
std::string SeenSize(const PageServer& server) {
  std::string seen;
  for (const std::string& request : server.Requests()) {
    if (request.starts_with("/seen?")) seen = request.substr(6);
  }
  return seen;
}

// A view made hidden and zero-sized in a window already on the screen (as every view is now,
// since it waits for its window's first frame) lays its page out at the size its owner gave,
// not at the window's, and at its full size once shown.
TEST_F(WebViewStartTest, HiddenViewInAWindowOnScreenLaysItsPageOutAtItsOwnSize) {
  server_.Serve("/size.html",
                "<!DOCTYPE html><script>\n"
                "const report = () => { new Image().src = '/seen?' + innerWidth + 'x' + "
                "innerHeight; };\n"
                "report(); addEventListener('resize', report);\n"
                "</script>");
  server_.Serve("/seen", "", "image/gif");
  view_.reset();
  window_->Show(platform::kSwShow);
  ASSERT_TRUE(PumpUntil([&] { return events_.paints > 0; }));

  auto hidden = window_->CreateWebView({.bounds = {0, 0, 400, 300}}, page_);
  hidden->SetBounds({0, 0, 0, 0});
  hidden->SetRedraw(false);
  hidden->Navigate(server_.Url("/size.html"));
  ASSERT_TRUE(PumpUntil([&] { return page_.Completed("/size.html", true); }));
  ASSERT_TRUE(PumpUntil([&] { return !SeenSize(server_).empty(); }));
  EXPECT_EQ(SeenSize(server_), "0x0");

  hidden->SetBounds({10, 10, 210, 110});
  hidden->SetRedraw(true);
  EXPECT_TRUE(PumpUntil([&] { return SeenSize(server_) == "200x100"; })) << SeenSize(server_);
}

}  // namespace
}  // namespace launcher::testing
