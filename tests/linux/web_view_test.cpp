// A real WebKit view in a window: the player's browser gestures leave the page where it is.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "linux/gtk_window_system.h"
#include "ui_test_support.h"

namespace launcher::testing {
namespace {

// Tells window.external each key with the document's identity and zoom (a new document has
// another identity; zoom changes the page's width in CSS pixels). "x" then leaves for
// "?marked": a navigation that comes after any the keys before it started.
constexpr char kGesturePage[] = R"(<!DOCTYPE html>
<html><body style="height: 3000px">
<p>page</p>
<script>
  var identity = String(Math.random()).slice(2);
  document.addEventListener("keydown", function (event) {
    window.external.JsCallClient("keydown", event.key, identity + " " + window.innerWidth);
    if (event.key === "x") location.href = "/page.html?marked";
  });
  ["dragenter", "drop"].forEach(function (name) {
    document.addEventListener(name, function () { window.external.JsCallClient(name); });
  });
</script>
</body></html>)";
// Sends the view back to the page at once, so that the page has history both ways.
constexpr char kBackPage[] = "<!DOCTYPE html><script>history.back();</script>";

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = platform::linux_backend::MakeGtkWindowSystem();
    ASSERT_NE(system_, nullptr);
    shown_.server.Serve("/before.html", "<!DOCTYPE html><p>before</p>");
    shown_.server.Serve("/page.html", kGesturePage);
    shown_.server.Serve("/after.html", kBackPage);
    ASSERT_TRUE(shown_.Open(*system_, "gestures", {"/before.html", "/page.html", "/after.html"}));
    ASSERT_TRUE(PumpUntil([&] { return shown_.page.documents.size() == 4; }));
    ASSERT_EQ(shown_.page.documents.back().url, shown_.server.Url("/page.html"));
    state_ = TellState("s");
    ASSERT_FALSE(state_.empty()) << ::testing::PrintToString(shown_.bridge.Texts());
    navigations_ = shown_.page.navigations.size();
  }

  // Types `key` and waits for the page to tell it: "identity width", empty when it does not.
  std::string TellState(const std::string& key) {
    const size_t before = shown_.bridge.calls.size();
    if (!Session().Keys(key)) return "";
    const std::string told = "keydown|" + key + "|";
    std::string state;
    PumpUntil([&] {
      const std::vector<std::string> texts = shown_.bridge.Texts();
      for (size_t i = before; i < texts.size() && state.empty(); ++i) {
        if (texts[i].rfind(told, 0) == 0) state = texts[i].substr(told.size());
      }
      return !state.empty();
    });
    return state;
  }

  // The page's keys after the setup's, as told.
  std::vector<std::string> KeysTold() const {
    std::vector<std::string> keys;
    for (const RecordingBridge::Call& call : shown_.bridge.calls) {
      if (call.arguments.size() == 3 && call.arguments[0].text == "keydown") {
        keys.push_back(call.arguments[1].text);
      }
    }
    return keys;
  }

  // After "x": whether the page was still the same document, at the same zoom, and left for
  // nothing but "?marked" since the setup.
  void ExpectThePageWhereItWas() {
    EXPECT_EQ(TellState("x"), state_);
    const std::string marked = shown_.server.Url("/page.html?marked");
    ASSERT_TRUE(PumpUntil([&] { return shown_.page.navigations.back() == marked; }))
        << ::testing::PrintToString(shown_.page.navigations);
    EXPECT_EQ(std::vector<std::string>(
                  shown_.page.navigations.begin() + static_cast<std::ptrdiff_t>(navigations_),
                  shown_.page.navigations.end()),
              std::vector<std::string>{marked});
  }

  std::unique_ptr<platform::WindowSystem> system_;
  PageWindow shown_;
  std::string state_;  // as the page told it after the setup
  size_t navigations_ = 0;
};

struct Gesture {
  const char* name;
  std::string keys;      // xdotool's names, held together
  int button = 0;        // a mouse button clicked over the page while they are held
  std::string page_key;  // the page's name of the key it still sees
};

void PrintTo(const Gesture& gesture, std::ostream* out) { *out << gesture.name; }

class WebViewGestureTest : public WebViewTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(WebViewGestureTest, LeavesThePageWhereItIsAndTheKeyToThePage) {
  const Gesture& gesture = GetParam();
  ASSERT_TRUE(Session().MovePointer(400, 350));  // over the page
  if (gesture.button == 0) {
    ASSERT_TRUE(Session().Keys(gesture.keys));
  } else {
    if (!gesture.keys.empty()) {
      ASSERT_TRUE(Session().KeyDown(gesture.keys));
    }
    ASSERT_TRUE(Session().Click(gesture.button));
    if (!gesture.keys.empty()) {
      ASSERT_TRUE(Session().KeyUp(gesture.keys));
    }
  }
  ExpectThePageWhereItWas();
  if (!gesture.page_key.empty()) {
    const std::vector<std::string> keys = KeysTold();
    EXPECT_NE(std::find(keys.begin(), keys.end(), gesture.page_key), keys.end())
        << ::testing::PrintToString(keys);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, WebViewGestureTest,
    ::testing::Values(Gesture{"Backspace", "BackSpace", 0, "Backspace"},
                      Gesture{"AltLeft", "alt+Left", 0, "ArrowLeft"},
                      Gesture{"AltRight", "alt+Right", 0, "ArrowRight"},
                      Gesture{"BackButton", "", 8, ""}, Gesture{"ForwardButton", "", 9, ""},
                      Gesture{"CtrlN", "ctrl+n", 0, "n"}, Gesture{"CtrlO", "ctrl+o", 0, "o"},
                      Gesture{"CtrlP", "ctrl+p", 0, "p"}, Gesture{"CtrlF", "ctrl+f", 0, "f"},
                      Gesture{"CtrlL", "ctrl+l", 0, "l"}, Gesture{"CtrlPlus", "ctrl+plus", 0, "+"},
                      Gesture{"CtrlEqual", "ctrl+equal", 0, "="},
                      Gesture{"CtrlMinus", "ctrl+minus", 0, "-"},
                      Gesture{"CtrlWheelUp", "ctrl", 4, ""},
                      Gesture{"CtrlWheelDown", "ctrl", 5, ""}),
    [](const ::testing::TestParamInfo<Gesture>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace launcher::testing
