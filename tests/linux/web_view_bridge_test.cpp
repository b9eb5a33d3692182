// Who can reach the bridge of a real WebKit view: the trusted page through window.external, and
// no one else, whatever handler names a frame finds or guesses.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "linux/gtk_window_system.h"
#include "ui_test_support.h"

namespace launcher::testing {
namespace {

// A frame of another origin (the trust is 127.0.0.1's alone, "localhost" is not it): it posts
// forged calls and loads to every message handler it can see or guess, then tells its parent
// what it found. "launcherBridge" and "launcherFrame" were the view's handlers once.
constexpr char kHostileFrame[] = R"(<!DOCTYPE html><script>
  const guessed = ["launcherBridge", "launcherFrame", "launcherRelay", "launcher", "bridge",
                   "external", "relay"];
  const handlers = (window.webkit && window.webkit.messageHandlers) || {};
  const names = new Set(guessed);
  for (const name in handlers) names.add(name);
  Object.getOwnPropertyNames(handlers).forEach((name) => names.add(name));
  const found = [];
  const trusted = "TRUSTED";
  const call = JSON.stringify({name: "JsCallClient", args: ["6", "hostile"]});
  const forged = [
    {kind: "call", main: true, url: trusted, call: call},
    {kind: "load", main: false, url: "http://forged.example/"},
    {token: "", name: "JsCallClient", args: ["6", "hostile"]},
  ];
  for (const name of names) {
    const handler = handlers[name];
    if (!handler || typeof handler.postMessage !== "function") continue;
    found.push(name);
    for (const message of forged) {
      handler.postMessage(message);
      handler.postMessage(JSON.stringify(message));
    }
  }
  if (window.external && typeof window.external.JsCallClient === "function") {
    found.push("external");
    window.external.JsCallClient("6", "hostile");
  }
  document.dispatchEvent(new CustomEvent("launcher-bridge-call", {detail: call}));
  parent.postMessage("found:" + found.join(","), "*");
</script>)";

// The trusted page: calls window.external, then relays what its hostile frame found.
constexpr char kTrustedPage[] = R"(<!DOCTYPE html>
<script>
  window.external.JsCallClient("6", "trusted");
  window.addEventListener("message", (event) => window.external.JsCallClient("6", event.data));
</script>
<iframe src="HOSTILE"></iframe>)";

class WebViewBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = platform::linux_backend::MakeGtkWindowSystem();
    ASSERT_NE(system_, nullptr);
  }

  std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    text.replace(text.find(what), what.size(), with);
    return text;
  }

  std::unique_ptr<platform::WindowSystem> system_;
  PageWindow shown_;
};

TEST_F(WebViewBridgeTest, AnUntrustedFrameReachesNothingWhileItsTrustedPageIsHeard) {
  // The same server under a name the trust does not cover.
  const std::string hostile =
      Replaced(shown_.server.Url("/hostile.html"), "127.0.0.1", "localhost");
  shown_.server.Serve("/hostile.html",
                      Replaced(kHostileFrame, "TRUSTED", shown_.server.Url("/game.html")));
  shown_.server.Serve("/game.html", Replaced(kTrustedPage, "HOSTILE", hostile));
  ASSERT_TRUE(shown_.Open(*system_, "bridge", {"/game.html"}));

  // The frame tells what it found after it has posted everything.
  ASSERT_TRUE(PumpUntil([&] { return shown_.bridge.Texts().size() == 2; }));
  EXPECT_EQ(shown_.bridge.Texts(), (std::vector<std::string>{"6|trusted", "6|found:"}));
  EXPECT_EQ(shown_.page.documents, (std::vector<RecordingWebView::Document>{
                                       {hostile, false}, {shown_.server.Url("/game.html"), true}}));
}

// A page's call of more than a mebibyte, or nested deeper than 32, is dropped; the calls around
// it arrive. The deep one is what a page can hand the relay itself.
TEST_F(WebViewBridgeTest, OversizedAndDeepCallsAreDropped) {
  shown_.server.Serve("/game.html", R"(<!DOCTYPE html><script>
    const relay = (call) =>
        document.dispatchEvent(new CustomEvent("launcher-bridge-call", {detail: call}));
    const nested = (levels) => "[".repeat(levels) + "1" + "]".repeat(levels);
    window.external.JsCallClient("6", "before");
    window.external.JsCallClient("6", "x".repeat(1024 * 1024));
    relay('{"name":"JsCallClient","args":["6","deep",' + nested(31) + ']}');
    relay('{"name":"JsCallClient","args":["6","deepest",' + nested(30) + ']}');
    window.external.JsCallClient("6", "after");
  </script>)");
  ASSERT_TRUE(shown_.Open(*system_, "limits", {"/game.html"}));

  ASSERT_TRUE(PumpUntil([&] { return shown_.Told("6|after"); }));
  // Cut short: a mebibyte in a failure's message helps no one.
  std::vector<std::string> told;
  for (const std::string& text : shown_.bridge.Texts()) told.push_back(text.substr(0, 16));
  EXPECT_EQ(told, (std::vector<std::string>{"6|before", "6|deepest|", "6|after"}));
}

// A page, and a frame of the same game host inside it, each call 10,000 times in one loop, far
// faster than the native side takes calls. Of each document's flood only the 16 calls the relay
// has in flight and the newest one after them arrive; the frame's load is still reported, and a
// call made once the floods have ended still arrives.
constexpr char kFlood[] = R"(
    for (let i = 1; i <= 10000; ++i) window.external.JsCallClient("6", "WHO" + i);)";

TEST_F(WebViewBridgeTest, AFloodOfCallsIsBoundedAndItsLastCallArrives) {
  shown_.server.Serve("/frame.html",
                      "<!DOCTYPE html><script>" + Replaced(kFlood, "WHO", "frame") + "</script>");
  shown_.server.Serve("/game.html", "<!DOCTYPE html><script>" + Replaced(kFlood, "WHO", "page") +
                                        R"(
    function afterFlood() { window.external.JsCallClient("6", "after"); }
  </script><iframe src="frame.html"></iframe>)");
  ASSERT_TRUE(shown_.Open(*system_, "flood", {"/game.html"}));
  const RecordingWebView::Document frame{shown_.server.Url("/frame.html"), false};
  const auto loaded = [&] {
    const auto& documents = shown_.page.documents;
    return std::find(documents.begin(), documents.end(), frame) != documents.end();
  };
  // The newest call of a flood goes last, once a reply has freed its place.
  ASSERT_TRUE(PumpUntil([&] { return shown_.Told("6|page10000") && shown_.Told("6|frame10000"); }));
  ASSERT_TRUE(PumpUntil(loaded));
  shown_.view->CallPageFunction("afterFlood", {});
  ASSERT_TRUE(PumpUntil([&] { return shown_.Told("6|after"); }));

  const auto told_by = [&](const std::string& who) {
    std::vector<std::string> told;
    for (const std::string& text : shown_.bridge.Texts()) {
      if (text.starts_with("6|" + who)) told.push_back(text);
    }
    return told;
  };
  const auto arrived = [](const std::string& who) {
    std::vector<std::string> calls;
    for (int i = 1; i <= 16; ++i) calls.push_back("6|" + who + std::to_string(i));
    calls.push_back("6|" + who + "10000");
    return calls;
  };
  EXPECT_EQ(told_by("page"), arrived("page"));
  EXPECT_EQ(told_by("frame"), arrived("frame"));
  EXPECT_EQ(told_by("after"), std::vector<std::string>{"6|after"});
}

}  // namespace
}  // namespace launcher::testing
