// What a page offers for download never becomes a file: in the main frame it goes to the
// player's browser, in a frame nowhere. A real WebKit view against a loopback server.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "linux/gtk_window_system.h"
#include "ui_test_support.h"

namespace launcher::testing {
namespace {

// Every download the views' context starts: how many have ended, and how many of them were
// saved rather than cancelled or failed.
class DownloadWatch {
 public:
  DownloadWatch() : context_(webkit_web_context_get_default()) {
    handler_ = g_signal_connect(context_, "download-started", G_CALLBACK(OnStarted), this);
  }
  ~DownloadWatch() { g_signal_handler_disconnect(context_, handler_); }
  DownloadWatch(const DownloadWatch&) = delete;
  DownloadWatch& operator=(const DownloadWatch&) = delete;

  int saved() const { return saved_; }
  bool AllEnded() const { return ended_ == started_; }

 private:
  static void OnStarted(WebKitWebContext*, WebKitDownload* download, DownloadWatch* self) {
    ++self->started_;
    g_object_set_data(G_OBJECT(download), "failed", nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(OnFailed), self);
    g_signal_connect(download, "finished", G_CALLBACK(OnEnded), self);
  }
  static void OnFailed(WebKitDownload* download, GError*, DownloadWatch*) {
    g_object_set_data(G_OBJECT(download), "failed", download);
  }
  // A download that failed or was cancelled ends with "finished" too.
  static void OnEnded(WebKitDownload* download, DownloadWatch* self) {
    ++self->ended_;
    if (g_object_get_data(G_OBJECT(download), "failed") == nullptr) ++self->saved_;
  }

  WebKitWebContext* context_;
  gulong handler_ = 0;
  int started_ = 0;
  int ended_ = 0;
  int saved_ = 0;
};

// Files under the test's home (where the downloads folder is) whose name holds `part`.
std::vector<std::string> FilesNamed(const std::string& part) {
  std::vector<std::string> found;
  const std::filesystem::path home = g_get_home_dir();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
    if (entry.path().filename().string().find(part) != std::string::npos) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

// How the page comes to the offered address.
enum class Via {
  kMainFrame,     // the main frame navigates to it
  kFrame,         // a frame of a page loads it
  kDownloadLink,  // the page clicks a link to it that asks to be downloaded
};

struct Offer {
  const char* name;
  const char* type;
  std::map<std::string, std::string> headers;
  Via via;
};

void PrintTo(const Offer& offer, std::ostream* out) { *out << offer.name; }

class WebViewDownloadTest : public ::testing::TestWithParam<Offer> {
 protected:
  void SetUp() override {
    system_ = platform::linux_backend::MakeGtkWindowSystem();
    ASSERT_NE(system_, nullptr);
    shown_.server.Serve("/start.html", "<!DOCTYPE html><p>start</p>");
    shown_.server.Serve("/after.html", "<!DOCTYPE html><p>after</p>");
    ASSERT_TRUE(shown_.Open(*system_, "downloads", {"/start.html"}));
  }

  std::unique_ptr<platform::WindowSystem> system_;
  PageWindow shown_;
};

TEST_P(WebViewDownloadTest, WritesNothingAndOnlyTheMainFramesGoesToTheBrowser) {
  const Offer& offer = GetParam();
  const std::string file = std::string("offered-") + offer.name;
  const std::string path = "/" + file;
  shown_.server.Serve(path, "offered bytes", offer.type, offer.headers);
  shown_.server.Serve("/framed.html",
                      "<!DOCTYPE html><p>framed</p><iframe src=\"" + path + "\"></iframe>");
  shown_.server.Serve("/link.html", "<!DOCTYPE html><a download href=\"" + path +
                                        "\">offer</a><script>"
                                        "document.querySelector('a').click();</script>");
  DownloadWatch downloads;

  switch (offer.via) {
    case Via::kMainFrame:
      shown_.view->Navigate(shown_.server.Url(path));
      ASSERT_TRUE(PumpUntil([&] { return !shown_.page.new_windows.empty(); }));
      break;
    case Via::kFrame:
      // The page's load ends only after its frame has loaded or failed.
      shown_.view->Navigate(shown_.server.Url("/framed.html"));
      ASSERT_TRUE(PumpUntil([&] { return shown_.page.Completed("/framed.html", true); }));
      break;
    case Via::kDownloadLink:
      shown_.view->Navigate(shown_.server.Url("/link.html"));
      ASSERT_TRUE(PumpUntil([&] { return shown_.server.Hits(path) == 1; }));
      break;
  }
  // A download would have started before a later page completes, then ended.
  shown_.view->Navigate(shown_.server.Url("/after.html"));
  ASSERT_TRUE(PumpUntil([&] { return shown_.page.Completed("/after.html", true); }));
  ASSERT_TRUE(PumpUntil([&] { return downloads.AllEnded(); }));

  EXPECT_EQ(shown_.server.Hits(path), 1);
  EXPECT_EQ(downloads.saved(), 0);
  EXPECT_EQ(FilesNamed(file), std::vector<std::string>{});
  const std::vector<std::string> to_browser = {shown_.server.Url(path)};
  EXPECT_EQ(shown_.page.new_windows,
            offer.via == Via::kMainFrame ? to_browser : std::vector<std::string>{});
  EXPECT_FALSE(shown_.page.Completed(path, true));
}

const std::map<std::string, std::string> kAttachment = {
    {"Content-Disposition", "attachment; filename=\"report.html\""}};

INSTANTIATE_TEST_SUITE_P(
    Offers, WebViewDownloadTest,
    ::testing::Values(Offer{"AttachmentInMainFrame", "text/html", kAttachment, Via::kMainFrame},
                      Offer{
                          "UnshowableInMainFrame", "application/x-unshowable", {}, Via::kMainFrame},
                      Offer{"AttachmentInFrame", "text/html", kAttachment, Via::kFrame},
                      Offer{"UnshowableInFrame", "application/x-unshowable", {}, Via::kFrame},
                      Offer{"DownloadLink", "text/plain", {}, Via::kDownloadLink}),
    [](const ::testing::TestParamInfo<Offer>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace launcher::testing
