// When a real WebKit view is made: the web engine starts only once the window that holds the view
// has put its first frame on the screen, and a window that waits hidden gets its page all the
// same. And how it paints: on the GPU where the machine has one.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "linux/gpu_presence.h"
#include "linux/gtk_platform_window.h"
#include "linux/gtk_window_system.h"
#include "support/temp_dir.h"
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

struct DriFolder {
  const char* name;
  std::vector<std::string> nodes;  // nothing and no folder when `exists` is false
  bool exists;
  bool has_render_node;
};

void PrintTo(const DriFolder& folder, std::ostream* out) { *out << folder.name; }

class GpuPresenceTest : public ::testing::TestWithParam<DriFolder> {};

TEST_P(GpuPresenceTest, OnlyARenderNodeCountsAsAGpu) {
  const DriFolder& folder = GetParam();
  TempDir temp;
  const std::filesystem::path dri = temp.path() / "dri";
  if (folder.exists) std::filesystem::create_directory(dri);
  for (const std::string& node : folder.nodes) WriteFileText(dri / node, "");
  EXPECT_EQ(platform::linux_backend::HasGpuRenderNode(dri.string()), folder.has_render_node);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, GpuPresenceTest,
    ::testing::Values(DriFolder{"RenderNode", {"card0", "renderD128"}, true, true},
                      DriFolder{"CardAlone", {"card0"}, true, false},
                      DriFolder{"Empty", {}, true, false}, DriFolder{"Missing", {}, false, false}),
    [](const ::testing::TestParamInfo<DriFolder>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace launcher::testing
