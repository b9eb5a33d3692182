// The launcher window of the real packed client, under Xvfb with openbox (and xcompmgr where a
// test asks for it), against the demo platform on loopback: what a player sees and does, read
// from the screen, from the client's standard error and from what the pages reported to the
// platform.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/demo_platform_process.h"
#include "support/json_document.h"
#include "support/launcher_tool_run.h"
#include "support/rgba_png.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

// Generous: several of these run beside builds on two cores, and WebKit starts two processes.
constexpr milliseconds kLimit = 90s;
// How long something that must not happen is given to happen anyway.
constexpr milliseconds kGrace = 3s;

// A panel's worth of space kept free at each edge, so the work area is not the screen.
constexpr XvfbOptions kScreen = {.width = 1024,
                                 .height = 768,
                                 .margin_left = 30,
                                 .margin_top = 40,
                                 .margin_right = 20,
                                 .margin_bottom = 50};
constexpr XRect kWorkArea = {30, 40, 1024 - 30 - 20, 768 - 40 - 50};
constexpr uint32_t kBackdrop = 0x30A050;
// The login page's own background, where its panel does not reach.
constexpr uint32_t kLoginPageColour = 0x1D2A3A;

struct Point {
  int x = 0;
  int y = 0;
};

// One [linkN] of the packed skin, its rectangle in the window.
struct Link {
  int type = 0;
  XRect rect;
  Point Centre() const { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }
};

// "left,top,width,height" as a page reports where one of its controls lies.
std::optional<XRect> ParsePlace(const std::string& text) {
  XRect rect;
  char comma = 0;
  std::istringstream in(text);
  if (!(in >> rect.x >> comma >> rect.y >> comma >> rect.width >> comma >> rect.height)) {
    return std::nullopt;
  }
  return rect;
}

// Sets `key` in `[section]` of an INI text, adding the line when the section lacks it.
std::string WithSetting(const std::string& ini, const std::string& section, const std::string& key,
                        const std::string& value) {
  std::istringstream in(ini);
  std::string out;
  bool inside = false;
  bool done = false;
  for (std::string line; std::getline(in, line);) {
    const bool header = !line.empty() && line.front() == '[';
    if (header && inside && !done) {
      out += key + "=" + value + "\n";
      done = true;
    }
    if (header) inside = line == "[" + section + "]";
    if (inside && !done && line.rfind(key + "=", 0) == 0) {
      line = key + "=" + value;
      done = true;
    }
    out += line + "\n";
  }
  if (!done) out += (inside ? "" : "[" + section + "]\n") + key + "=" + value + "\n";
  return out;
}

std::string SystemPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "/usr/bin:/bin";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

struct LoginUse {
  std::string name;
  std::string start_path;  // the page the launcher opens (from its command line)
  std::string frame;       // "top": the login page itself; "sub": the login page in a frame
  std::string control;     // the login page's control the player uses
  std::string keys;        // typed after the click; empty: none
  std::string event;       // what the login page reports of it
};

void PrintTo(const LoginUse& use, std::ostream* out) { *out << use.name; }

class LauncherWindowTest : public ::testing::Test {
 protected:
  LauncherWindowTest() : display_(kScreen) {}

  void SetUp() override {
    fs::create_directories(temp_ / "home/Desktop");
    fs::create_directories(temp_ / "run");
    fs::create_directories(temp_ / "bin");
    fs::copy(DEMO_SKIN_DIR, temp_ / "skin", fs::copy_options::recursive);
    // The demo skin names the demo platform's usual port; this one runs on a port of its own.
    const std::string port = std::to_string(platform_.port());
    std::string ini = Replaced(ReadFileText(CgTxt()), "127.0.0.1:8765", "127.0.0.1:" + port);
    WriteFileText(CgTxt(), WithSetting(ini, "global", "port", port));
    // The system browser: a program first on PATH that only records what it was given.
    const std::string opener = temp_ / "bin/xdg-open";
    WriteFileText(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + XdgOpenRecord() + "'\n");
    fs::permissions(opener, fs::perms::owner_all);
  }

  std::string CgTxt() const { return temp_ / "skin/config/cg.txt"; }
  std::string XdgOpenRecord() const { return temp_ / "xdg-open.txt"; }
  std::string Url(const std::string& path) const { return platform_.base_url() + path; }

  void SetSetting(const std::string& section, const std::string& key, const std::string& value) {
    WriteFileText(CgTxt(), WithSetting(ReadFileText(CgTxt()), section, key, value));
  }

  // Packs the skin as it stands and starts the client on it, with `arguments` on its command
  // line; true once its launcher window is on the screen.
  bool Start(const std::vector<std::string>& arguments = {}) {
    const std::string client = temp_ / "launcher";
    if (!PackLauncher(temp_ / "skin", client) || !ReadLinks(client)) return false;
    std::vector<std::string> argv = {client};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::string home = temp_ / "home";
    launcher_ = std::make_unique<ChildProcess>(
        ChildOptions{.argv = argv,
                     .environment = {{"HOME", home},
                                     {"XDG_CONFIG_HOME", home + "/.config"},
                                     {"XDG_CACHE_HOME", home + "/.cache"},
                                     {"XDG_DATA_HOME", home + "/.local/share"},
                                     {"DISPLAY", display_.name()},
                                     {"WAYLAND_DISPLAY", std::nullopt},
                                     {"GDK_BACKEND", "x11"},
                                     {"NO_AT_BRIDGE", "1"},
                                     {"PATH", (temp_ / "bin") + ":" + SystemPath()},
                                     {"LC_ALL", "C.UTF-8"},
                                     {"LSAN_OPTIONS",
                                      "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"}},
                     .directory = temp_ / "run",
                     .stderr_path = ErrPath()});
    window_ = display_.FindByRole("launcher", kLimit);
    return window_ != 0;
  }

  // The [linkN] sections of the packed client, as the client reads them.
  bool ReadLinks(const std::string& client) {
    const ChildResult config = RunLauncherTool({"config", client});
    Json::Value root;
    if (!ParseJson(config.out, root)) return false;
    links_.clear();
    int number = 0;
    for (const Json::Value& link : root["links"]) {
      ++number;
      Link entry{
          link["type"].asInt(),
          {link["x"].asInt(), link["y"].asInt(), link["width"].asInt(), link["height"].asInt()}};
      // A button takes its normal face's size.
      if (entry.type >= 1 && entry.type <= 3) {
        const RgbaPicture face =
            ReadRgbaPng(temp_ / ("skin/config/" + std::to_string(number) + "_n.png"));
        entry.rect.width = face.width;
        entry.rect.height = face.height;
      }
      links_.push_back(entry);
    }
    return true;
  }

  const Link& LinkOfType(int type) const {
    for (const Link& link : links_) {
      if (link.type == type) return link;
    }
    throw std::runtime_error("no link of type " + std::to_string(type));
  }
  XRect HtmlArea() const { return LinkOfType(4).rect; }

  std::string ErrPath() const { return temp_ / "launcher.err"; }
  std::string Err() const { return ReadFileText(ErrPath()); }

  // The window's top-left corner on the screen.
  Point Origin() const {
    const std::optional<XRect> frame = display_.Frame(window_);
    return frame ? Point{frame->x, frame->y} : Point{};
  }
  Point OnScreen(Point in_window) const {
    const Point origin = Origin();
    return {origin.x + in_window.x, origin.y + in_window.y};
  }

  uint32_t AwaitPixel(Point screen, uint32_t colour, milliseconds limit = kLimit) const {
    uint32_t seen = 0;
    WaitFor(
        [&] {
          seen = display_.Capture().At(screen.x, screen.y);
          return Near(seen, colour);
        },
        limit);
    return seen;
  }

  // The html area shows the login page (its background, beside the page's panel).
  bool LoginPageShown() const {
    const XRect area = HtmlArea();
    return Near(AwaitPixel(OnScreen({area.x + 5, area.y + 5}), kLoginPageColour), kLoginPageColour);
  }

  // The first report that `matches`, waiting for it.
  std::optional<Json::Value> AwaitReport(const std::function<bool(const Json::Value&)>& matches,
                                         milliseconds limit = kLimit) const {
    std::optional<Json::Value> found;
    WaitFor(
        [&] {
          for (const Json::Value& report : platform_.Reports()) {
            if (matches(report)) {
              found = report;
              return true;
            }
          }
          return false;
        },
        limit);
    return found;
  }
  std::optional<Json::Value> AwaitReport(const std::string& event, const std::string& page,
                                         const std::string& frame = "top") const {
    return AwaitReport([&](const Json::Value& report) {
      return report["event"] == event && report["page"] == page && report["frame"] == frame;
    });
  }

  // Where a control of a page lies in the page's viewport, once the page has laid it out at
  // the html area's size (the area is zero-sized until its first page completes).
  std::optional<XRect> AwaitPlace(const std::string& page, const std::string& frame,
                                  const std::string& id) const {
    const XRect area = HtmlArea();
    const std::optional<Json::Value> layout = AwaitReport([&](const Json::Value& report) {
      return (report["event"] == "load" || report["event"] == "resize") && report["page"] == page &&
             report["frame"] == frame && report["width"] == std::to_string(area.width) &&
             report["height"] == std::to_string(area.height);
    });
    if (!layout) return std::nullopt;
    return ParsePlace((*layout)["place_" + id].asString());
  }

  bool ClickAt(Point screen, int button = 1) const {
    return display_.MovePointer(screen.x, screen.y) && display_.Click(button);
  }

  // The process's end: true when it exited by itself, with status 0.
  bool EndsCleanly() const {
    const std::optional<int> status = launcher_->Wait(kLimit);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
  }
  bool StillRunning() const { return !launcher_->Wait(0ms).has_value(); }

  // The game window the launcher handed over to, or 0 when none came within `limit`.
  XWindowId GameWindow(milliseconds limit = 2s) const { return display_.FindByRole("game", limit); }

  // Uses the login page's control as a player would; true once the page has reported it.
  bool UseLoginControl(const LoginUse& use) {
    if (!Start({Url(use.start_path)}) || !LoginPageShown()) return false;
    const std::optional<XRect> control = AwaitPlace("/login.html", use.frame, use.control);
    if (!control) return false;
    Point in_area = {control->x + control->width / 2, control->y + control->height / 2};
    if (use.frame == "sub") {
      const std::optional<XRect> frame = AwaitPlace("/frame.html", "top", "login");
      if (!frame) return false;
      in_area = {in_area.x + frame->x, in_area.y + frame->y};
    }
    const XRect area = HtmlArea();
    if (!ClickAt(OnScreen({area.x + in_area.x, area.y + in_area.y}))) return false;
    if (!use.keys.empty() && !display_.Keys(use.keys)) return false;
    return AwaitReport(use.event, "/login.html", use.frame).has_value();
  }

  bool Requested(const std::string& target_prefix) const {
    for (const std::string& target : platform_.Requests()) {
      if (target.rfind(target_prefix, 0) == 0) return true;
    }
    return false;
  }

  TempDir temp_;
  XvfbDisplay display_;
  DemoPlatformProcess platform_;
  std::vector<Link> links_;
  std::unique_ptr<ChildProcess> launcher_;
  XWindowId window_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The window: place, size, picture and its alpha, to the eye and to the mouse.

class LauncherWindowLookTest : public LauncherWindowTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(LauncherWindowLookTest, AppearsCentredInTheWorkAreaWithTheSkinsSizeAndAlpha) {
  const bool composited = GetParam();
  ASSERT_EQ(display_.RootProperty("_NET_WORKAREA"), "30 40 974 678");
  const XWindowId backdrop = display_.ShowBackdrop(kBackdrop);
  ASSERT_NE(backdrop, 0u);
  if (composited) {
    ASSERT_TRUE(display_.StartCompositor());
  }
  const RgbaPicture skin = ReadRgbaPng(temp_ / "skin/config/main1.png");

  ASSERT_TRUE(Start()) << Err();

  const XRect centred = {kWorkArea.x + (kWorkArea.width - skin.width) / 2,
                         kWorkArea.y + (kWorkArea.height - skin.height) / 2, skin.width,
                         skin.height};
  EXPECT_TRUE(WaitFor([&] { return display_.Frame(window_) == centred; }, kLimit));
  EXPECT_EQ(display_.Property(window_, "_NET_WM_NAME"), "演示游戏");

  // Probes where the picture is opaque (and no control lies) and where it is transparent.
  const Point opaque = {300, 40};
  const std::vector<Point> transparent = {{0, 0}, {skin.width - 1, skin.height - 1}};
  ASSERT_EQ(skin.At(opaque.x, opaque.y) >> 24, 0xFFu);
  const uint32_t opaque_colour = skin.At(opaque.x, opaque.y) & 0xFFFFFF;
  EXPECT_TRUE(Near(AwaitPixel(OnScreen(opaque), opaque_colour), opaque_colour));
  for (const Point corner : transparent) {
    ASSERT_EQ(skin.At(corner.x, corner.y) >> 24, 0u);
    EXPECT_TRUE(Near(AwaitPixel(OnScreen(corner), kBackdrop), kBackdrop))
        << "what lies behind shows through at " << corner.x << "," << corner.y;
    // And the mouse goes through to it.
    const Point screen = OnScreen(corner);
    ASSERT_TRUE(display_.MovePointer(screen.x, screen.y));
    EXPECT_EQ(display_.TopLevelUnderPointer(), backdrop);
  }
  const Point screen = OnScreen(opaque);
  ASSERT_TRUE(display_.MovePointer(screen.x, screen.y));
  EXPECT_NE(display_.TopLevelUnderPointer(), backdrop);
}

INSTANTIATE_TEST_SUITE_P(Compositor, LauncherWindowLookTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Composited" : "Shaped";
                         });

TEST_F(LauncherWindowTest, DragAgainstTheWorkAreasEdgesStopsThere) {
  ASSERT_TRUE(Start()) << Err();
  const XRect start = *display_.Frame(window_);
  const Point grip = OnScreen({300, 40});
  ASSERT_TRUE(display_.MovePointer(grip.x, grip.y));
  ASSERT_TRUE(display_.Press(1));

  // Up and left far past the work area's corner (the screen's corner is 30, 40 further)...
  for (const Point step : {Point{grip.x - 100, grip.y - 50}, Point{100, 60}, Point{2, 2}}) {
    ASSERT_TRUE(display_.MovePointer(step.x, step.y));
  }
  EXPECT_TRUE(WaitFor(
      [&] {
        return display_.Frame(window_) ==
               XRect{kWorkArea.x, kWorkArea.y, start.width, start.height};
      },
      kLimit))
      << display_.Frame(window_)->x << "," << display_.Frame(window_)->y;

  // ...then down and right past the other one.
  for (const Point step : {Point{500, 400}, Point{900, 700}, Point{1023, 767}}) {
    ASSERT_TRUE(display_.MovePointer(step.x, step.y));
  }
  EXPECT_TRUE(WaitFor(
      [&] {
        return display_.Frame(window_) == XRect{kWorkArea.x + kWorkArea.width - start.width,
                                                kWorkArea.y + kWorkArea.height - start.height,
                                                start.width, start.height};
      },
      kLimit))
      << display_.Frame(window_)->x << "," << display_.Frame(window_)->y;
  ASSERT_TRUE(display_.Release(1));
  EXPECT_TRUE(StillRunning());
}

// ---------------------------------------------------------------------------------------------
// The html area.

TEST_F(LauncherWindowTest, LoginPageBecomesVisibleOnlyOnceLoaded) {
  // The platform holds the page back long enough to look at the window meanwhile.
  SetSetting("link4", "url", Url("/login.html?delay=15000"));
  const RgbaPicture skin = ReadRgbaPng(temp_ / "skin/config/main1.png");
  ASSERT_TRUE(Start()) << Err();
  const XRect area = HtmlArea();
  const Point inside = {area.x + 5, area.y + 5};
  const Point middle = {area.x + area.width / 2, area.y + area.height / 2};
  const uint32_t skin_inside = skin.At(inside.x, inside.y) & 0xFFFFFF;
  const uint32_t skin_middle = skin.At(middle.x, middle.y) & 0xFFFFFF;
  ASSERT_TRUE(WaitFor([&] { return Requested("/login.html?delay=15000"); }, kLimit));

  // The window has painted its picture while the page is still on its way.
  EXPECT_TRUE(Near(AwaitPixel(OnScreen(middle), skin_middle), skin_middle));
  const Screenshot meanwhile = display_.Capture();
  // The page reports its load before it completes: without that report it was not complete
  // when the screen was taken.
  ASSERT_TRUE(AwaitReport([](const Json::Value&) { return true; }, 0ms) == std::nullopt)
      << "the page came before the screen was taken; the machine is too slow for this test";
  const Point origin = Origin();
  EXPECT_TRUE(Near(meanwhile.At(origin.x + inside.x, origin.y + inside.y), skin_inside));
  EXPECT_TRUE(Near(meanwhile.At(origin.x + middle.x, origin.y + middle.y), skin_middle));

  EXPECT_TRUE(LoginPageShown());
  // The page itself saw the area zero-sized while it loaded, then at its full size.
  const std::optional<Json::Value> load = AwaitReport("load", "/login.html");
  ASSERT_TRUE(load.has_value());
  EXPECT_EQ((*load)["width"], "0");
  EXPECT_EQ((*load)["height"], "0");
  EXPECT_TRUE(AwaitPlace("/login.html", "top", "enter").has_value());
}

TEST_F(LauncherWindowTest, AddressOnTheCommandLineReplacesTheAreasUrl) {
  ASSERT_TRUE(Start({Url("/login.html?from=command-line")})) << Err();

  const std::optional<Json::Value> load = AwaitReport("load", "/login.html");
  ASSERT_TRUE(load.has_value());
  EXPECT_EQ((*load)["url"], Url("/login.html?from=command-line"));
  EXPECT_TRUE(LoginPageShown());
  for (const std::string& target : platform_.Requests()) {
    EXPECT_NE(target, "/login.html") << "the section's url was opened too";
  }
}

TEST_F(LauncherWindowTest, PageSeesNoWindowExternalAndRightClickShowsNoMenu) {
  ASSERT_TRUE(Start()) << Err();
  const std::optional<Json::Value> load = AwaitReport("load", "/login.html");
  ASSERT_TRUE(load.has_value());
  EXPECT_EQ((*load)["external"], "none");
  ASSERT_TRUE(LoginPageShown());
  const std::vector<XWindowId> before = display_.MappedTopLevels();

  const XRect area = HtmlArea();
  ASSERT_TRUE(ClickAt(OnScreen({area.x + area.width / 2, area.y + area.height - 20}), 3));
  ASSERT_TRUE(AwaitReport("contextmenu", "/login.html").has_value())
      << "the right click reached the page";
  EXPECT_FALSE(WaitFor([&] { return display_.MappedTopLevels().size() > before.size(); }, kGrace))
      << "a menu came up";
}

// F1 to F12 stop at the window; Escape and Enter go on to the page and close nothing.
TEST_F(LauncherWindowTest, FunctionKeysStopAtTheWindowAndEscapeReachesThePage) {
  ASSERT_TRUE(Start()) << Err();
  ASSERT_TRUE(LoginPageShown());
  const XRect area = HtmlArea();
  ASSERT_TRUE(ClickAt(OnScreen({area.x + 5, area.y + 5})));

  ASSERT_TRUE(display_.Keys("F5"));
  ASSERT_TRUE(display_.Keys("Escape"));
  // Keys arrive in order: once the page has Escape, F5 would have come before it.
  ASSERT_TRUE(AwaitReport("keydown", "/login.html").has_value());
  std::vector<std::string> keys;
  int loads = 0;
  for (const Json::Value& report : platform_.Reports()) {
    if (report["event"] == "keydown") keys.push_back(report["key"].asString());
    if (report["event"] == "load") ++loads;
  }
  EXPECT_EQ(keys, std::vector<std::string>{"Escape"});
  EXPECT_EQ(loads, 1) << "the page was loaded again";
  EXPECT_TRUE(StillRunning());
}

// ---------------------------------------------------------------------------------------------
// The skin's buttons.

TEST_F(LauncherWindowTest, TypeOneButtonOpensItsAddressInTheSystemBrowser) {
  SetSetting("link1", "url", Url("/forum.html?a=1;b=2"));
  ASSERT_TRUE(Start()) << Err();
  const RgbaPicture face = ReadRgbaPng(temp_ / "skin/config/1_n.png");
  const Link& button = LinkOfType(1);
  // The button is painted before it is clicked.
  const uint32_t face_colour = face.At(face.width / 2, face.height / 2) & 0xFFFFFF;
  ASSERT_TRUE(Near(AwaitPixel(OnScreen(button.Centre()), face_colour), face_colour, 16));

  ASSERT_TRUE(ClickAt(OnScreen(button.Centre())));

  EXPECT_TRUE(WaitFor([&] { return fs::exists(XdgOpenRecord()); }, kLimit));
  EXPECT_TRUE(WaitFor(
      [&] { return ReadFileText(XdgOpenRecord()) == Url("/forum.html?a=1&b=2") + "\n"; }, kLimit))
      << ReadFileText(XdgOpenRecord());
  EXPECT_TRUE(StillRunning());
  EXPECT_TRUE(display_.IsOnScreen(window_));
}

TEST_F(LauncherWindowTest, MinimiseButtonMinimisesTheWindow) {
  ASSERT_TRUE(Start()) << Err();
  ASSERT_TRUE(LoginPageShown());

  ASSERT_TRUE(ClickAt(OnScreen(LinkOfType(2).Centre())));
  EXPECT_TRUE(WaitFor(
      [&] {
        return display_.Property(window_, "_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") !=
               std::string::npos;
      },
      kLimit));
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(window_); }, kLimit));

  ASSERT_TRUE(display_.Focus(window_));
  EXPECT_TRUE(WaitFor([&] { return display_.IsOnScreen(window_); }, kLimit));
  EXPECT_TRUE(LoginPageShown()) << "the page came back with the window";
  EXPECT_TRUE(StillRunning());
  // Its section has no address; the button opened none.
  EXPECT_FALSE(fs::exists(XdgOpenRecord()));
}

enum class CloseBy { kCloseButton, kWindowManager };

std::string CloseName(CloseBy by) {
  return by == CloseBy::kCloseButton ? "CloseButton" : "WindowManagersClose";
}
void PrintTo(CloseBy by, std::ostream* out) { *out << CloseName(by); }

class LauncherCloseTest : public LauncherWindowTest, public ::testing::WithParamInterface<CloseBy> {
 protected:
  // The question, once it is on the screen: a dialog captioned with the executable's name.
  XWindowId AwaitQuestion() {
    const bool asked = GetParam() == CloseBy::kCloseButton
                           ? ClickAt(OnScreen(LinkOfType(3).Centre()))
                           : display_.RequestClose(window_);
    EXPECT_TRUE(asked);
    const XWindowId question = display_.FindByTitle("launcher", kLimit);
    EXPECT_NE(Err().find("launcher: 确定要退出游戏吗？"), std::string::npos) << Err();
    return question;
  }
};

TEST_P(LauncherCloseTest, AsksFirstAndOnlyOkEndsTheLauncher) {
  ASSERT_TRUE(Start()) << Err();
  ASSERT_TRUE(LoginPageShown());

  // Cancel is the default button: Enter keeps the launcher.
  XWindowId question = AwaitQuestion();
  ASSERT_NE(question, 0u);
  ASSERT_TRUE(display_.Focus(question));
  ASSERT_TRUE(display_.Keys("Return"));
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(question); }, kLimit));
  EXPECT_TRUE(StillRunning());
  EXPECT_TRUE(display_.IsOnScreen(window_));

  question = AwaitQuestion();
  ASSERT_NE(question, 0u);
  ASSERT_TRUE(display_.Focus(question));
  ASSERT_TRUE(display_.Keys("alt+o"));
  EXPECT_TRUE(EndsCleanly()) << Err();
  EXPECT_EQ(GameWindow(0ms), 0u);
}

INSTANTIATE_TEST_SUITE_P(Launcher, LauncherCloseTest,
                         ::testing::Values(CloseBy::kCloseButton, CloseBy::kWindowManager),
                         [](const ::testing::TestParamInfo<CloseBy>& param) {
                           return param.param == CloseBy::kCloseButton ? "CloseButton"
                                                                       : "WindowManagersClose";
                         });

// ---------------------------------------------------------------------------------------------
// Into the game.

class LauncherHandOverTest : public LauncherWindowTest,
                             public ::testing::WithParamInterface<LoginUse> {};

TEST_P(LauncherHandOverTest, NavigationIntoTheGameEndsTheLauncherWithItsAddress) {
  ASSERT_TRUE(UseLoginControl(GetParam())) << Err();

  // The launcher goes and the game window opens the address it was handed, with the page's
  // window.external: the launcher's own area never has one.
  ASSERT_NE(GameWindow(kLimit), 0u) << Err();
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(window_); }, kLimit));
  const std::optional<Json::Value> game = AwaitReport([&](const Json::Value& report) {
    return report["event"] == "load" && report["page"] == "/game/play" &&
           report["url"] == Url("/game/play?user=demo&skey=42&t=1");
  });
  ASSERT_TRUE(game.has_value());
  EXPECT_NE((*game)["external"], "none");
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, LauncherHandOverTest,
    ::testing::Values(LoginUse{"SubmitButton", "/login.html", "top", "enter", "", "submit"},
                      LoginUse{"EnterInTheForm", "/login.html", "top", "user", "Return", "submit"},
                      LoginUse{"Link", "/login.html", "top", "quick-start", "", "click"},
                      LoginUse{"SubmitButtonInAFrame", "/frame.html", "sub", "enter", "", "submit"},
                      LoginUse{"LinkInAFrame", "/frame.html", "sub", "quick-start", "", "click"}),
    [](const ::testing::TestParamInfo<LoginUse>& param) { return param.param.name; });

// The game window opens maximized in the work area, and a right click in its page goes to the
// page's script as the client's event (kind, x and y in the page, shift), not to the page.
TEST_F(LauncherWindowTest, GameWindowFillsTheWorkAreaAndReportsRightClicksToThePage) {
  ASSERT_TRUE(UseLoginControl({"", "/login.html", "top", "enter", "", "submit"})) << Err();
  const XWindowId game = GameWindow(kLimit);
  ASSERT_NE(game, 0u) << Err();
  ASSERT_TRUE(AwaitReport("load", "/game/play").has_value());
  EXPECT_TRUE(WaitFor([&] { return display_.Frame(game) == kWorkArea; }, kLimit))
      << "frame " << display_.Frame(game).value_or(XRect{}).width;

  constexpr int kTitleBand = 27;  // the demo skin's title band
  const Point in_page{100, 60};
  ASSERT_TRUE(ClickAt({kWorkArea.x + in_page.x, kWorkArea.y + kTitleBand + in_page.y}, 3));
  const auto call = [&](const std::string& args) {
    return AwaitReport([&](const Json::Value& report) {
      return report["event"] == "clientCallJs" && report["args"] == args;
    });
  };
  EXPECT_TRUE(call("2,100,60,0").has_value()) << Err();
  EXPECT_TRUE(call("3,100,60,0").has_value()) << Err();
  EXPECT_TRUE(AwaitReport("isReady", "/game/play").has_value());
  EXPECT_FALSE(AwaitReport(
                   [](const Json::Value& report) {
                     return report["event"] == "contextmenu" && report["page"] == "/game/play";
                   },
                   1s)
                   .has_value());
}

// With a `gameheader` that the form's address does not hold, Enter in the form submits it and
// the launcher stays: Enter is the page's, not the window's.
TEST_F(LauncherWindowTest, EnterInTheFormSubmitsItAndKeepsTheLauncher) {
  SetSetting("global", "gameheader", "/no/such/header");
  ASSERT_TRUE(UseLoginControl({"", "/login.html", "top", "user", "Return", "submit"})) << Err();

  EXPECT_TRUE(AwaitReport("load", "/game/play").has_value());
  EXPECT_TRUE(StillRunning());
  EXPECT_TRUE(display_.IsOnScreen(window_));
  EXPECT_EQ(GameWindow(), 0u);
}

TEST_F(LauncherWindowTest, EmptyGameheaderNeverHandsOver) {
  SetSetting("global", "gameheader", "");
  ASSERT_TRUE(UseLoginControl({"", "/login.html", "top", "enter", "", "submit"})) << Err();

  EXPECT_TRUE(AwaitReport("load", "/game/play").has_value());
  EXPECT_TRUE(StillRunning());
  EXPECT_EQ(GameWindow(), 0u);
}

}  // namespace
}  // namespace launcher::testing
