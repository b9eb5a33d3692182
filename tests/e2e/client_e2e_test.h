#pragma once

// The real packed client under Xvfb with openbox, against the demo platform on loopback: what a
// player sees and does, read from the screen, from the client's standard error and from what the
// pages reported to the platform.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/demo_platform_process.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace launcher::testing {

using namespace std::chrono_literals;

// Generous: several of these run beside builds on two cores, and WebKit starts two processes.
inline constexpr std::chrono::milliseconds kLimit = 90s;
// How long something that must not happen is given to happen anyway.
inline constexpr std::chrono::milliseconds kGrace = 3s;

// A panel's worth of space kept free at each edge, so the work area is not the screen.
inline constexpr XvfbOptions kScreen = {.width = 1024,
                                        .height = 768,
                                        .margin_left = 30,
                                        .margin_top = 40,
                                        .margin_right = 20,
                                        .margin_bottom = 50};
inline constexpr XRect kWorkArea = {30, 40, 1024 - 30 - 20, 768 - 40 - 50};
inline constexpr uint32_t kBackdrop = 0x30A050;
// The login page's own background, where its panel does not reach.
inline constexpr uint32_t kLoginPageColour = 0x1D2A3A;

struct Point {
  int x = 0;
  int y = 0;
};

// The title text box of the demo skin's maximized game window, and the title's background.
inline constexpr XRect kTitleText = {kWorkArea.x + 38, kWorkArea.y + 6, 240, 16};
inline constexpr uint32_t kTitleBackground = 0x52070B;

using Pixels = std::vector<uint32_t>;

Pixels Region(const Screenshot& shot, const XRect& rect);

// "x,y widthxheight" of a window's frame, or "gone".
std::string Described(const std::optional<XRect>& rect);

// One past the rightmost column of `rect` that holds anything but the title's background: how
// far the title text reaches.
int TextEnd(const Screenshot& shot, const XRect& rect);

// One [linkN] of the packed skin, its rectangle in the window.
struct Link {
  int type = 0;
  XRect rect;
  Point Centre() const { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }
};

// "left,top,width,height" as a page reports where one of its controls lies.
std::optional<XRect> ParsePlace(const std::string& text);

// Sets `key` in `[section]` of an INI text, adding the line when the section lacks it.
std::string WithSetting(const std::string& ini, const std::string& section, const std::string& key,
                        const std::string& value);

struct LoginUse {
  std::string name;
  std::string start_path;  // the page the launcher opens (from its command line)
  std::string frame;       // "top": the login page itself; "sub": the login page in a frame
  std::string control;     // the login page's control the player uses
  std::string keys;        // typed after the click; empty: none
  std::string event;       // what the login page reports of it
};

inline void PrintTo(const LoginUse& use, std::ostream* out) { *out << use.name; }

// The login page's submit button, the plain way into the game.
inline const LoginUse kSubmitLogin{"SubmitButton", "/login.html", "top", "enter", "", "submit"};

class ClientE2eTest : public ::testing::Test {
 protected:
  ClientE2eTest() : ClientE2eTest(kScreen) {}
  explicit ClientE2eTest(const XvfbOptions& screen) : display_(screen) {}

  void SetUp() override;
  void TearDown() override;

  std::string CgTxt() const { return temp_ / "skin/config/cg.txt"; }
  std::string XdgOpenRecord() const { return temp_ / "xdg-open.txt"; }
  std::string Url(const std::string& path) const { return platform_.base_url() + path; }

  void SetSetting(const std::string& section, const std::string& key, const std::string& value);

  // Packs the skin as it stands and starts the client on it, with `arguments` on its command
  // line (through `wrapper_` when a test gives one); false when it could not be packed.
  bool Launch(const std::vector<std::string>& arguments = {});
  // Launch, then true once its launcher window is on the screen.
  bool Start(const std::vector<std::string>& arguments = {});

  // The [linkN] sections of the packed client, as the client reads them.
  bool ReadLinks(const std::string& client);
  const Link& LinkOfType(int type) const;
  XRect HtmlArea() const { return LinkOfType(4).rect; }

  std::string ErrPath() const { return temp_ / "launcher.err"; }
  std::string Err() const;

  // The launcher window's top-left corner on the screen.
  Point Origin() const;
  Point OnScreen(Point in_window) const;

  uint32_t AwaitPixel(Point screen, uint32_t colour,
                      std::chrono::milliseconds limit = kLimit) const;

  // The html area shows the login page (its background, beside the page's panel).
  bool LoginPageShown() const;

  // The first report that `matches`, waiting for it.
  std::optional<Json::Value> AwaitReport(const std::function<bool(const Json::Value&)>& matches,
                                         std::chrono::milliseconds limit = kLimit) const;
  // The same among the reports after the first `seen` (ReportCount before the step).
  std::optional<Json::Value> AwaitReportAfter(
      size_t seen, const std::function<bool(const Json::Value&)>& matches,
      std::chrono::milliseconds limit = kLimit) const;
  size_t ReportCount() const { return platform_.Reports().size(); }
  std::optional<Json::Value> AwaitReport(const std::string& event, const std::string& page,
                                         const std::string& frame = "top") const;

  // Where a control of a page lies in the page's viewport, once the page has laid it out at
  // the html area's size (the area is zero-sized until its first page completes).
  std::optional<XRect> AwaitPlace(const std::string& page, const std::string& frame,
                                  const std::string& id) const;

  bool ClickAt(Point screen, int button = 1) const;
  // The middle of a control of the launcher's page (its top frame) on the screen, once laid out.
  std::optional<Point> ControlInHtmlArea(const std::string& page, const std::string& id) const;

  // The process's end: true when it exited by itself, with status 0.
  bool EndsCleanly() const;
  bool StillRunning() const;
  // How many processes run the packed client now, this test's own start included while it
  // lives: a relaunch is started before the process that asks for it ends. A client's child
  // between its fork and its exec (WebKit starting a helper) runs the client's program too, but
  // is no client.
  int ClientProcesses() const;
  // Every process running the packed client's program, such children included.
  std::vector<int> ClientPids() const;
  // Kills every process of the packed client that is still running.
  void EndClients() const;
  // The client the old one started as it ended: its launcher window shows. Ends that client.
  bool RelaunchedIntoTheLauncher() const;

  // The game window the launcher handed over to, or 0 when none came within `limit`.
  XWindowId GameWindow(std::chrono::milliseconds limit = 2s) const {
    return display_.FindByRole("game", limit);
  }

  // Uses the login page's control as a player would; true once the page has reported it.
  bool UseLoginControl(const LoginUse& use);
  // The same in the launcher that shows the login page already, wherever it lies.
  bool UseShownLoginControl(const LoginUse& use);
  // Logs in with the submit button and waits for the game window and its page's load: the
  // game window, or 0.
  XWindowId EnterGame();

  bool Requested(const std::string& target_prefix) const;

  // The addresses the system browser was given, in order.
  std::vector<std::string> Opened() const;
  // Clicks the controls of the new-window page (/windows.html), each at the screen point
  // `where` gives for its id: two that open no web address, then a window.open and a
  // target=_blank link of web addresses. What the system browser was given once the last
  // reached it, or by then.
  std::vector<std::string> UseNewWindowControls(
      const std::function<std::optional<Point>(const std::string& id)>& where) const;

  // The client's D-Bus session bus; none unless a test gives one.
  std::string SessionBus() const;

  TempDir temp_;
  std::string session_bus_;
  XvfbDisplay display_;
  DemoPlatformProcess platform_;
  std::vector<Link> links_;
  // A command the client is started through, its own command line following: for example
  // into a namespace of its own.
  std::vector<std::string> wrapper_;
  // Set (or removed) in the client's environment on top of the fixture's.
  std::map<std::string, std::optional<std::string>> environment_;
  std::unique_ptr<ChildProcess> launcher_;
  XWindowId window_ = 0;
};

}  // namespace launcher::testing
