// What the WebKitGTK view tells of a page's frames, on the real GTK loop under Xvfb against a
// loopback server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linux/gtk_window_system.h"
#include "ui_test_support.h"

namespace launcher::testing {
namespace {

// Keeps the frame flag of every navigation as well.
struct FrameRecorder : RecordingWebView {
  std::vector<bool> navigation_main_frames;

  bool OnBeforeNavigate(const std::string& url, bool main_frame) override {
    navigation_main_frames.push_back(main_frame);
    return RecordingWebView::OnBeforeNavigate(url, main_frame);
  }
};

class WebViewFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = platform::linux_backend::MakeGtkWindowSystem();
    ASSERT_NE(system_, nullptr);
    window_ = system_->MakeWindow({.kind = platform::WindowKind::kPainted,
                                   .role = "frames",
                                   .title = "frames",
                                   .bounds = {200, 200, 600, 500}},
                                  events_);
    ASSERT_NE(window_, nullptr);
    window_->Show(platform::kSwShow);
    view_ = window_->CreateWebView({.bounds = {0, 0, 400, 300}}, recorder_);
    ASSERT_NE(view_, nullptr);
    server_.Serve("/page", "<html><body><iframe src=\"/frame\"></iframe></body></html>");
    server_.Serve("/frame", "<html><body>inside</body></html>");
  }

  std::unique_ptr<platform::WindowSystem> system_;
  RecordingWindow events_;
  std::unique_ptr<platform::Window> window_;
  FrameRecorder recorder_;
  std::unique_ptr<platform::WebView> view_;
  PageServer server_;
};

// A frame's document completes as a frame's. Its navigation reaches the core too, so a rule on
// addresses sees frames; WebKitGTK's navigation action names no frame, so the view reports every
// navigation as a frame's, the main frame's included, and a frame's rule holds for both.
TEST_F(WebViewFramesTest, AFramesNavigationReachesTheCoreAndItsDocumentCompletesAsAFrames) {
  view_->Navigate(server_.Url("/page"));

  ASSERT_TRUE(PumpUntil([&] { return recorder_.Completed("/page", true); }));
  EXPECT_EQ(recorder_.navigations,
            (std::vector<std::string>{server_.Url("/page"), server_.Url("/frame")}));
  EXPECT_EQ(recorder_.navigation_main_frames, (std::vector<bool>{false, false}));
  EXPECT_EQ(recorder_.documents,
            (std::vector<RecordingWebView::Document>{{server_.Url("/frame"), false},
                                                     {server_.Url("/page"), true}}));
}

// The page's load ends only after its frames have loaded or failed: by then a cancelled frame
// would have been asked for.
TEST_F(WebViewFramesTest, AFramesNavigationCanBeCancelled) {
  recorder_.cancel_containing = {"/frame"};
  view_->Navigate(server_.Url("/page"));

  ASSERT_TRUE(PumpUntil([&] { return recorder_.Completed("/page", true); }));
  EXPECT_EQ(recorder_.cancelled, std::vector<std::string>{server_.Url("/frame")});
  EXPECT_EQ(server_.Hits("/frame"), 0);
  EXPECT_FALSE(recorder_.Completed("/frame", false));
}

}  // namespace
}  // namespace launcher::testing
