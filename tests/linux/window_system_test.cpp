// The window system's loop, timers, mailbox, message boxes, browser hand-off and keys into a
// page, on the real GTK main loop under Xvfb.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <algorithm>

#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "linux/gtk_platform_window.h"
#include "linux/gtk_window_system.h"
#include "linux/ui_mailbox.h"
#include "platform/message_box.h"
#include "support/temp_dir.h"
#include "ui_test_support.h"

// Last: Xlib defines macros (None, Bool) that would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace launcher::testing {
namespace {

using platform::Window;
using platform::WindowKind;

class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = platform::linux_backend::MakeGtkWindowSystem();
    ASSERT_NE(system_, nullptr);
  }

  std::unique_ptr<Window> MakeWindow(const std::string& role, RecordingWindow& events) {
    return system_->MakeWindow(
        {.kind = WindowKind::kPainted, .role = role, .title = role, .bounds = {200, 200, 600, 500}},
        events);
  }

  std::unique_ptr<platform::WindowSystem> system_;
  RecordingWindow events_;
};

TEST_F(WindowSystemTest, WorkFromAnotherThreadRunsOnTheLoopInOrder) {
  auto window = MakeWindow("modal", events_);
  const std::thread::id ui_thread = std::this_thread::get_id();
  std::vector<int> ran;
  bool all_on_ui_thread = true;
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) {
      system_->PostToUiThread([&, i] {
        ran.push_back(i);
        all_on_ui_thread = all_on_ui_thread && std::this_thread::get_id() == ui_thread;
      });
    }
    system_->PostToUiThread([&] { system_->EndModal(*window, 7); });
  });
  EXPECT_EQ(system_->RunModal(*window), 7);
  worker.join();
  std::vector<int> expected(200);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(ran, expected);
  EXPECT_TRUE(all_on_ui_thread);
}

TEST_F(WindowSystemTest, WorkStillQueuedWhenTheWindowSystemGoesIsDropped) {
  bool ran = false;
  std::thread([&] { system_->PostToUiThread([&] { ran = true; }); }).join();
  system_.reset();
  platform::linux_backend::UiMailbox::Instance().Post([&] { ran = true; });
  PumpFor(100ms);
  EXPECT_FALSE(ran);

  // A window system made afterwards delivers its own work, and nothing of the old.
  system_ = platform::linux_backend::MakeGtkWindowSystem();
  bool delivered = false;
  system_->PostToUiThread([&] { delivered = true; });
  EXPECT_TRUE(PumpUntil([&] { return delivered; }));
  EXPECT_FALSE(ran);
}

TEST_F(WindowSystemTest, EndModalEndsTheLoopOnceTheCallbackHasReturned) {
  auto window = MakeWindow("modal", events_);
  std::vector<std::string> order;
  int timer = 0;
  timer = system_->StartTimer(10, [&] {
    system_->EndModal(*window, 3);
    window->SetTitle("still ours");
    system_->StopTimer(timer);
    order.push_back("tick done");
  });
  EXPECT_EQ(system_->RunModal(*window), 3);
  order.push_back("returned");
  EXPECT_EQ(order, (std::vector<std::string>{"tick done", "returned"}));

  // Ended before it ran: the loop does not start.
  system_->EndModal(*window, 5);
  EXPECT_EQ(system_->RunModal(*window), 5);
}

TEST_F(WindowSystemTest, NestedLoopsEndInnermostFirst) {
  RecordingWindow inner_events;
  auto outer = MakeWindow("outer", events_);
  auto inner = MakeWindow("inner", inner_events);
  std::vector<std::string> order;
  int opener = 0;
  opener = system_->StartTimer(10, [&] {
    system_->StopTimer(opener);
    int closer = 0;
    closer = system_->StartTimer(10, [&] {
      system_->StopTimer(closer);
      system_->EndModal(*outer, 1);
      system_->EndModal(*inner, 2);
    });
    order.push_back("inner " + std::to_string(system_->RunModal(*inner)));
  });
  order.push_back("outer " + std::to_string(system_->RunModal(*outer)));
  EXPECT_EQ(order, (std::vector<std::string>{"inner 2", "outer 1"}));
}

TEST_F(WindowSystemTest, TimerStoppedFromItsOwnTickTicksNoMore) {
  int ticks = 0;
  int timer = 0;
  timer = system_->StartTimer(5, [&] {
    if (++ticks == 3) system_->StopTimer(timer);
  });
  ASSERT_TRUE(PumpUntil([&] { return ticks == 3; }));
  PumpFor(100ms);
  EXPECT_EQ(ticks, 3);
  system_->StopTimer(timer);  // twice is harmless
}

TEST_F(WindowSystemTest, HotKeyAnswersWhereverTheFocusIsUntilItIsLetGo) {
  auto window = MakeWindow("focused", events_);
  window->Show(platform::kSwShow);
  ASSERT_NE(AwaitWindow("focused"), 0u);
  int pressed = 0;
  auto hot_key = system_->RegisterHotKey({.shift = false, .control = false, .alt = true}, 'D',
                                         [&] { ++pressed; });
  ASSERT_NE(hot_key, nullptr);
  ASSERT_TRUE(Session().Keys("alt+d"));
  EXPECT_TRUE(PumpUntil([&] { return pressed == 1; }));
  // With Num Lock on: the lock keys do not change the combination.
  ASSERT_TRUE(Session().Keys("Num_Lock"));
  ASSERT_TRUE(Session().Keys("alt+d"));
  EXPECT_TRUE(PumpUntil([&] { return pressed == 2; }));
  ASSERT_TRUE(Session().Keys("Num_Lock"));
  for (const platform::KeyEvent& key : events_.keys) {
    EXPECT_NE(key.virtual_key, 'D') << "the focused window saw the hot key";
  }
  hot_key.reset();
  ASSERT_TRUE(Session().Keys("alt+d"));
  PumpFor(300ms);
  EXPECT_EQ(pressed, 2);
}

TEST_F(WindowSystemTest, HotKeyHeldByAnotherClientIsRefused) {
  Display* other = XOpenDisplay(Session().name().c_str());
  ASSERT_NE(other, nullptr);
  XGrabKey(other, XKeysymToKeycode(other, XK_d), Mod1Mask, DefaultRootWindow(other), False,
           GrabModeAsync, GrabModeAsync);
  XSync(other, False);
  EXPECT_EQ(system_->RegisterHotKey({.shift = false, .control = false, .alt = true}, 'D', [] {}),
            nullptr);
  XCloseDisplay(other);
}

struct BoxCase {
  unsigned flags;
  int answer_to_return;  // Return presses the default button
};

TEST_F(WindowSystemTest, MessageBoxBelongsToItsOwnerAndDefaultsAsAsked) {
  auto owner = MakeWindow("owner", events_);
  owner->Show(platform::kSwShow);
  const XWindowId owner_id = AwaitWindow("owner");
  ASSERT_NE(owner_id, 0u);
  const BoxCase cases[] = {{platform::kMbQuestionFlags, platform::kIdCancel},
                           {platform::kMbOkCancel, platform::kIdOk},
                           {platform::kMbOk, platform::kIdOk}};
  for (const BoxCase& check : cases) {
    std::string transient_for;
    int timer = 0;
    // The box runs its own loop; the timer plays the player from inside it.
    timer = system_->StartTimer(100, [&] {
      const XWindowId box = Session().FindByTitle("游戏客户端", 0ms);
      if (box == 0) return;
      system_->StopTimer(timer);
      transient_for = Session().Property(box, "WM_TRANSIENT_FOR");
      Session().Focus(box);
      Session().Keys("Return");
    });
    ::testing::internal::CaptureStderr();
    const int answer =
        system_->ShowMessageBox(owner.get(), "确定要退出吗?", "游戏客户端", check.flags);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "游戏客户端: 确定要退出吗?\n");
    EXPECT_EQ(answer, check.answer_to_return) << std::hex << check.flags;
    EXPECT_EQ(transient_for, std::to_string(owner_id));
  }
}

// A text field that has the focus from the start; the page tells window.external each key and
// what the field then holds.
constexpr char kKeysPage[] = R"(<!DOCTYPE html>
<html><body>
<input id="field">
<script>
  var field = document.getElementById("field");
  field.focus();
  document.addEventListener("keydown", function (event) {
    window.external.JsCallClient("keydown", event.key);
  });
  field.addEventListener("input", function () {
    window.external.JsCallClient("input", field.value);
  });
</script>
</body></html>)";

constexpr int kF5 = platform::kVkF1 + 4;

class PageKeysTest : public WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    shown_.server.Serve("/keys.html", kKeysPage);
    ASSERT_TRUE(shown_.Open(*system_, "page-keys", {"/keys.html"}));
  }

  // Types `keys` (xdotool's names) and runs the loop until the page has told `text`.
  bool TypeUntilThePageTells(const std::string& keys, const std::string& text) {
    return Session().Keys(keys) && PumpUntil([&] { return shown_.Told(text); });
  }
  std::vector<platform::KeyEvent> CoreKeys(int virtual_key) const {
    std::vector<platform::KeyEvent> keys;
    for (const platform::KeyEvent& key : shown_.events.keys) {
      if (key.virtual_key == virtual_key) keys.push_back(key);
    }
    return keys;
  }
  std::string Told() const { return ::testing::PrintToString(shown_.bridge.Texts()); }

  PageWindow shown_;
};

// The core sees each key first, told that it is the page's; what it lets pass reaches the page
// whole, Shift included.
TEST_F(PageKeysTest, KeysTypedIntoThePageGoToTheCoreFirstMarkedAsThePagesThenOnToThePage) {
  shown_.events.key = [](const platform::KeyEvent& key) { return key.virtual_key == kF5; };
  ASSERT_TRUE(Session().Keys("F5"));
  ASSERT_TRUE(TypeUntilThePageTells("shift+a", "input|A")) << Told();

  const std::vector<platform::KeyEvent> a = CoreKeys('A');
  ASSERT_EQ(a.size(), 1u);
  EXPECT_TRUE(a[0].modifiers.shift);
  EXPECT_TRUE(a[0].for_web_view);
  ASSERT_EQ(CoreKeys(kF5).size(), 1u);
  EXPECT_TRUE(CoreKeys(kF5)[0].for_web_view);
  // F5 went in before Shift+A, whose text the page has.
  EXPECT_FALSE(shown_.Told("keydown|F5"));
}

// With the focus in no page, a key is the window's: the core hears so, and the page never gets it.
TEST_F(PageKeysTest, KeyWithNothingFocusedInAPageIsTheWindowsAlone) {
  auto* gtk_window = dynamic_cast<platform::linux_backend::GtkPlatformWindow*>(shown_.window.get());
  ASSERT_NE(gtk_window, nullptr);
  gtk_window_set_focus(gtk_window->gtk_window(), nullptr);
  ASSERT_TRUE(Session().Keys("shift+b"));
  ASSERT_TRUE(PumpUntil([&] { return !CoreKeys('B').empty(); }));
  EXPECT_FALSE(CoreKeys('B')[0].for_web_view);
  EXPECT_TRUE(CoreKeys('B')[0].modifiers.shift);

  shown_.view->Focus();
  ASSERT_TRUE(TypeUntilThePageTells("c", "input|c")) << Told();
  EXPECT_TRUE(CoreKeys('C')[0].for_web_view);
  // Shift+B came before C, which the page has.
  EXPECT_FALSE(shown_.Told("keydown|B"));
}

class OpenInBrowserTest : public WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    saved_path_ = std::getenv("PATH");
    // xdg-open as a recorder, found first on PATH.
    const std::string opener = bin_ / "xdg-open";
    WriteFileText(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" + record_ + "'\n");
    chmod(opener.c_str(), 0755);
    setenv("PATH", (bin_.path().string() + ":" + saved_path_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }

  TempDir bin_;
  const std::string record_ = bin_ / "record";
  std::string saved_path_;
};

TEST_F(OpenInBrowserTest, HandsOnlyWebAddressesToXdgOpenAsOneArgument) {
  // Blanks and shell words stay in the one argument: no shell is involved.
  const std::string accepted[] = {"http://example.test/a?b=1&c=2;d", "HTTPS://Example.test",
                                  "https://example.test/a';$(id) b", "http://example.test/中文"};
  const std::string refused[] = {"",
                                 "_blank",
                                 "example.test",
                                 "ftp://example.test/",
                                 "file:///etc/passwd",
                                 "javascript:alert(1)",
                                 "http:example.test",
                                 "http://",
                                 "/usr/bin/xterm",
                                 "-h http://example.test"};
  for (const std::string& address : refused) {
    EXPECT_FALSE(system_->OpenInBrowser(address)) << address;
  }
  std::string expected;
  for (const std::string& address : accepted) {
    EXPECT_TRUE(system_->OpenInBrowser(address)) << address;
    expected += "1\n" + address + "\n";
    ASSERT_TRUE(WaitFor([&] { return ReadFileText(record_) == expected; }, 10s))
        << ReadFileText(record_);
  }
}

TEST_F(OpenInBrowserTest, FalseWithoutXdgOpen) {
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(system_->OpenInBrowser("http://example.test/"));
}

}  // namespace
}  // namespace launcher::testing
