// A real WebKit view in a window: the player's browser gestures, and files dropped on the page,
// leave the page where it is.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "linux/gtk_window_system.h"
#include "support/temp_dir.h"
#include "ui_test_support.h"

// Last: Xlib defines macros (None, Bool) that would rename what the headers above declare.
#include <X11/Xlib.h>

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

// An X client of the test's own that drags `uri` over XDND, as a file manager or another
// browser does; the user-interface loop runs while it waits for answers.
class XdndSource {
 public:
  explicit XdndSource(std::string uri) : uri_(std::move(uri) + "\r\n") {
    display_ = XOpenDisplay(Session().name().c_str());
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display_, Atom("XdndSelection"), window_, CurrentTime);
    XSync(display_, False);
  }
  ~XdndSource() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  XdndSource(const XdndSource&) = delete;
  XdndSource& operator=(const XdndSource&) = delete;

  // Enters `target` and moves to `at` (screen coordinates), again after each answer as a hand
  // that keeps moving does, until the target accepts a drop there or has had as long as a page
  // that takes drops needs: whether it accepted.
  bool Offer(XWindowId target, Point at) {
    target_ = target;
    Send("XdndEnter", {static_cast<long>(5u << 24), static_cast<long>(Atom("text/uri-list"))});
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
      status_.reset();
      Send("XdndPosition", {0, (static_cast<long>(at.x) << 16) | at.y, CurrentTime,
                            static_cast<long>(Atom("XdndActionCopy"))});
      if (!Serve([&] { return status_.has_value(); })) return false;
      if (*status_) return true;
      PumpFor(100ms);
    }
    return false;
  }
  // Lets go; true once the target has finished with the drop.
  bool Drop() {
    Send("XdndDrop", {0, CurrentTime});
    return Serve([&] { return finished_; });
  }

 private:
  ::Atom Atom(const char* name) const { return XInternAtom(display_, name, False); }

  void Send(const char* type, std::vector<long> values) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target_;
    event.xclient.message_type = Atom(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(window_);
    for (size_t i = 0; i < values.size(); ++i) event.xclient.data.l[i + 1] = values[i];
    XSendEvent(display_, target_, False, NoEventMask, &event);
    XFlush(display_);
  }

  bool Serve(const std::function<bool()>& done) {
    return PumpUntil([&] {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Handle(event);
      }
      return done();
    });
  }

  void Handle(const XEvent& event) {
    if (event.type == ClientMessage && event.xclient.message_type == Atom("XdndStatus")) {
      status_ = (event.xclient.data.l[1] & 1) != 0;
    } else if (event.type == ClientMessage && event.xclient.message_type == Atom("XdndFinished")) {
      finished_ = true;
    } else if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(uri_.data()),
                      static_cast<int>(uri_.size()));
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = request.requestor;
      reply.xselection.selection = request.selection;
      reply.xselection.target = request.target;
      reply.xselection.property = request.property;
      reply.xselection.time = request.time;
      XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
      XFlush(display_);
    }
  }

  std::string uri_;
  Display* display_ = nullptr;
  ::Window window_ = 0;
  XWindowId target_ = 0;
  std::optional<bool> status_;
  bool finished_ = false;
};

// A file dragged onto the page from outside is refused, and dropped anyway does nothing: the
// page never sees it and stays. (WebKit would show it to the page and open it in the view.)
TEST_F(WebViewTest, DroppedFileIsRefusedAndGoesNowhere) {
  TempDir folder;
  const std::string file = folder / "dropped.txt";
  WriteFileText(file, "dropped");
  XdndSource source("file://" + file);
  EXPECT_FALSE(source.Offer(shown_.window_id, {400, 350}));
  EXPECT_TRUE(source.Drop());
  ExpectThePageWhereItWas();
  EXPECT_FALSE(shown_.Told("dragenter"));
  EXPECT_FALSE(shown_.Told("drop"));
}

}  // namespace
}  // namespace launcher::testing
