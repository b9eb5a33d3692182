// The launcher window of the real packed client, under Xvfb with openbox (and xcompmgr where a
// test asks for it), against the demo platform on loopback.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client_e2e_test.h"
#include "support/launcher_tool_run.h"
#include "support/rgba_png.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

class LauncherWindowTest : public ClientE2eTest {
 protected:
  using ClientE2eTest::ClientE2eTest;

  // The page loaded in the launcher's own html area, at its size: the navigation to it was not
  // taken away from the area, so nothing was handed over.
  bool LoadedInTheHtmlArea(const std::string& page) const {
    const std::optional<Json::Value> load = AwaitReport("load", page);
    return load && (*load)["width"] == std::to_string(HtmlArea().width) &&
           (*load)["height"] == std::to_string(HtmlArea().height);
  }
};

// ---------------------------------------------------------------------------------------------
// The window: place, size, picture and its alpha, to the eye and to the mouse.

class LauncherWindowLookTest : public LauncherWindowTest,
                               public ::testing::WithParamInterface<bool> {
 protected:
  // What launcher-tool preview draws of the packed client on the screen: its folder.
  fs::path Preview() {
    const fs::path out = temp_ / "preview";
    const ChildResult run =
        RunLauncherTool({"preview", temp_ / "launcher", "-o", out.string()}, temp_.path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return out;
  }

  // The pixels of `part` (window coordinates) where the screen shows other than the preview,
  // among those where the skin is opaque, outside the html area: one line each, the first few.
  std::string Differences(const RgbaPicture& preview, const RgbaPicture& skin,
                          const XRect& part) const {
    const Screenshot screen = display_.Capture();
    const Point origin = Origin();
    const XRect area = HtmlArea();
    std::string differences;
    int count = 0;
    for (int y = part.y; y < part.y + part.height; ++y) {
      for (int x = part.x; x < part.x + part.width; ++x) {
        const bool in_area =
            x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
        if (in_area || skin.At(x, y) >> 24 != 0xFF) continue;
        const uint32_t seen = screen.At(origin.x + x, origin.y + y);
        const uint32_t drawn = preview.At(x, y) & 0xFFFFFF;
        if (Near(seen, drawn, 2)) continue;
        if (++count <= 5) {
          char line[64];
          std::snprintf(line, sizeof line, "%d,%d: screen #%06x, preview #%06x\n", x, y, seen,
                        drawn);
          differences += line;
        }
      }
    }
    if (count > 5) differences += std::to_string(count - 5) + " more\n";
    return differences;
  }

  // Differences once there are none, or when the window has had its time to repaint.
  std::string AwaitSameAsPreview(const RgbaPicture& preview, const RgbaPicture& skin,
                                 const XRect& part) const {
    std::string differences;
    WaitFor(
        [&] {
          differences = Differences(preview, skin, part);
          return differences.empty();
        },
        kLimit);
    return differences;
  }

  // With the pointer on each button in turn (pressing it when `press`), the button's part of
  // the screen against the preview of that face; the pointer leaves without a click.
  void ExpectEachButtonAsPreviewed(const RgbaPicture& preview, const RgbaPicture& skin,
                                   bool press) {
    for (const int type : {1, 2, 3}) {
      SCOPED_TRACE("button of type " + std::to_string(type));
      const Link& button = LinkOfType(type);
      const Point centre = OnScreen(button.Centre());
      ASSERT_TRUE(display_.MovePointer(centre.x, centre.y));
      if (press) {
        ASSERT_TRUE(display_.Press(1));
      }
      EXPECT_EQ(AwaitSameAsPreview(preview, skin, button.rect), "");
      const Point away = OnScreen({300, 40});
      ASSERT_TRUE(display_.MovePointer(away.x, away.y));
      if (press) {
        ASSERT_TRUE(display_.Release(1));
      }
    }
  }
};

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

  // The publisher's preview of this client shows what the screen shows: the skin and the
  // buttons in each of their faces.
  const fs::path preview = Preview();
  const RgbaPicture normal = ReadRgbaPng(preview / "launcher.png");
  ASSERT_EQ(normal.width, skin.width);
  ASSERT_EQ(normal.height, skin.height);
  EXPECT_EQ(AwaitSameAsPreview(normal, skin, {0, 0, skin.width, skin.height}), "");
  ExpectEachButtonAsPreviewed(ReadRgbaPng(preview / "launcher-over.png"), skin, false);
  ExpectEachButtonAsPreviewed(ReadRgbaPng(preview / "launcher-pressed.png"), skin, true);
  EXPECT_TRUE(StillRunning());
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

// Keys typed into the login page reach it whole, Shift and Ctrl combinations included: each
// step types after the one before, into the same page, and waits for what the page reports.
struct TypingStep {
  const char* what;
  std::vector<std::string> keys;  // xdotool's names, pressed one after the other
  std::string event;              // "input" (the field's value) or "focus"
  std::string id;                 // of the field
  std::string value;              // "input": what the field then holds
};

TEST_F(LauncherWindowTest, KeysTypedIntoTheLoginPageReachItWhole) {
  ASSERT_TRUE(UseLoginControl({"", "/login.html", "top", "user", "", "focus"})) << Err();
  const TypingStep steps[] = {
      {"capitals and symbols over the selected text",
       {"ctrl+a", "A", "b", "at", "9"},
       "input",
       "user",
       "Ab@9"},
      {"select all, copy, end, paste",
       {"ctrl+a", "ctrl+c", "End", "ctrl+v"},
       "input",
       "user",
       "Ab@9Ab@9"},
      {"Backspace", {"BackSpace"}, "input", "user", "Ab@9Ab@"},
      {"the toolkit's input method",
       {"ctrl+shift+u", "4", "e", "2", "d", "space"},
       "input",
       "user",
       "Ab@9Ab@中"},
      {"Tab to the next field", {"Tab"}, "focus", "skey", ""},
      {"Shift+Tab back", {"shift+Tab"}, "focus", "user", ""},
  };
  for (const TypingStep& step : steps) {
    SCOPED_TRACE(step.what);
    const size_t seen = ReportCount();
    for (const std::string& key : step.keys) ASSERT_TRUE(display_.Keys(key));
    EXPECT_TRUE(AwaitReportAfter(seen, [&](const Json::Value& report) {
                  return report["event"] == step.event && report["page"] == "/login.html" &&
                         report["id"] == step.id &&
                         (step.event != "input" || report["value"] == step.value);
                }).has_value());
  }
  EXPECT_TRUE(StillRunning());
}

// The browser's history and zoom gestures, outside a text field, leave the login page where it
// is: the same document at the same size, the field still taking keys.
TEST_F(LauncherWindowTest, HistoryAndZoomGesturesLeaveTheLoginPageWhereItIs) {
  ASSERT_TRUE(UseLoginControl({"", "/login.html", "top", "user", "", "focus"})) << Err();
  const size_t laid_out = ReportCount();  // at the html area's size
  const XRect area = HtmlArea();
  ASSERT_TRUE(ClickAt(OnScreen({area.x + 5, area.y + 5})));  // the page's background
  for (const char* keys : {"BackSpace", "alt+Left", "alt+Right", "ctrl+plus", "ctrl+minus"}) {
    ASSERT_TRUE(display_.Keys(keys));
  }
  ASSERT_TRUE(display_.Click(8));
  ASSERT_TRUE(display_.Click(9));
  ASSERT_TRUE(display_.KeyDown("ctrl"));
  ASSERT_TRUE(display_.Click(4));
  ASSERT_TRUE(display_.Click(5));
  ASSERT_TRUE(display_.KeyUp("ctrl"));

  // Typed into the field after the gestures: the page still there takes it.
  const size_t seen = ReportCount();
  const std::optional<XRect> field = AwaitPlace("/login.html", "top", "user");
  ASSERT_TRUE(field.has_value());
  ASSERT_TRUE(ClickAt(OnScreen({area.x + field->x + 5, area.y + field->y + field->height / 2})));
  ASSERT_TRUE(display_.Keys("End"));
  ASSERT_TRUE(display_.Keys("z"));
  EXPECT_TRUE(AwaitReportAfter(seen, [](const Json::Value& report) {
                return report["event"] == "input" && report["value"] == "demoz";
              }).has_value());
  const std::vector<Json::Value> reports = platform_.Reports();
  int loads = 0;
  for (size_t i = 0; i < reports.size(); ++i) {
    if (reports[i]["event"] == "load") ++loads;
    // Zoom would change the page's size in CSS pixels.
    if (i >= laid_out && reports[i]["event"] == "resize") {
      EXPECT_EQ(reports[i]["width"], std::to_string(area.width)) << "the page was zoomed";
      EXPECT_EQ(reports[i]["height"], std::to_string(area.height)) << "the page was zoomed";
    }
  }
  EXPECT_EQ(loads, 1) << "the page was loaded again";
}

// ---------------------------------------------------------------------------------------------
// At twice the scale (GDK_SCALE=2 on a screen of twice the pixels, with a 40-pixel panel at
// the top): the same layout in logical pixels.

constexpr int kScale = 2;
constexpr XvfbOptions kDoubleScreen = {
    .width = 1280 * kScale, .height = 800 * kScale, .margin_top = 40 * kScale};

class ScaledLauncherTest : public LauncherWindowTest {
 protected:
  ScaledLauncherTest() : LauncherWindowTest(kDoubleScreen) {
    wrapper_ = {"/usr/bin/env", "GDK_SCALE=" + std::to_string(kScale)};
  }

  // The top-left screen pixel of a logical pixel of the window.
  Point Scaled(Point logical) const {
    const Point origin = Origin();
    return {origin.x + logical.x * kScale, origin.y + logical.y * kScale};
  }

  // How many logical pixels of `rect` show more than one colour among their screen pixels:
  // none when a picture was scaled by repeating its pixels.
  int BlendedPixels(const XRect& rect) const {
    const Screenshot screen = display_.Capture();
    int blended = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        const Point first = Scaled({x, y});
        const uint32_t colour = screen.At(first.x, first.y);
        for (const Point device : {Point{1, 0}, Point{0, 1}, Point{1, 1}}) {
          if (screen.At(first.x + device.x, first.y + device.y) != colour) {
            ++blended;
            break;
          }
        }
      }
    }
    return blended;
  }
};

TEST_F(ScaledLauncherTest, KeepsItsLayoutInLogicalPixels) {
  const XWindowId backdrop = display_.ShowBackdrop(kBackdrop);
  ASSERT_NE(backdrop, 0u);
  SetSetting("link1", "url", Url("/forum.html"));
  const RgbaPicture skin = ReadRgbaPng(temp_ / "skin/config/main1.png");
  ASSERT_TRUE(Start()) << Err();

  const int panel = kDoubleScreen.margin_top;
  const XRect centred = {(kDoubleScreen.width - skin.width * kScale) / 2,
                         panel + (kDoubleScreen.height - panel - skin.height * kScale) / 2,
                         skin.width * kScale, skin.height * kScale};
  WaitFor([&] { return display_.Frame(window_) == centred; }, kLimit);
  EXPECT_EQ(display_.Frame(window_), centred);
  // The page is laid out at the html area's logical size; WebKit draws it at the scale.
  const XRect area = HtmlArea();
  EXPECT_TRUE(AwaitReport([&](const Json::Value& report) {
                return report["page"] == "/login.html" &&
                       report["width"] == std::to_string(area.width) &&
                       report["height"] == std::to_string(area.height);
              }).has_value());

  // The picture's transparent corners, to the eye and to the mouse, in each screen pixel.
  for (const Point corner : {Point{0, 0}, Point{skin.width - 1, skin.height - 1}}) {
    ASSERT_EQ(skin.At(corner.x, corner.y) >> 24, 0u);
    for (const Point device : {Point{0, 0}, Point{kScale - 1, kScale - 1}}) {
      const Point top_left = Scaled(corner);
      const Point screen = {top_left.x + device.x, top_left.y + device.y};
      EXPECT_TRUE(Near(AwaitPixel(screen, kBackdrop), kBackdrop))
          << "what lies behind shows through at " << screen.x << "," << screen.y;
      ASSERT_TRUE(display_.MovePointer(screen.x, screen.y));
      EXPECT_EQ(display_.TopLevelUnderPointer(), backdrop) << screen.x << "," << screen.y;
    }
  }
  const Point opaque = {300, 40};
  const uint32_t opaque_colour = skin.At(opaque.x, opaque.y) & 0xFFFFFF;
  EXPECT_TRUE(Near(AwaitPixel(Scaled(opaque), opaque_colour), opaque_colour));

  // The button's face is drawn scaled with a smooth filter, as the background is.
  const Link& button = LinkOfType(1);
  EXPECT_TRUE(WaitFor([&] { return BlendedPixels(button.rect) > 0; }, kLimit));

  // A click at the button's scaled centre is the button's.
  const Point centre = Scaled(button.Centre());
  ASSERT_TRUE(ClickAt(centre));
  EXPECT_TRUE(
      WaitFor([&] { return Opened() == std::vector<std::string>{Url("/forum.html")}; }, kLimit))
      << ReadFileText(XdgOpenRecord());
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
  // A game window asks the platform's API for the player before anything else, and its page
  // comes from /game/: the process is gone, so whatever it asked has been asked.
  EXPECT_FALSE(Requested("/api/"));
  EXPECT_FALSE(Requested("/game/"));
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
    ::testing::Values(kSubmitLogin,
                      LoginUse{"EnterInTheForm", "/login.html", "top", "user", "Return", "submit"},
                      LoginUse{"Link", "/login.html", "top", "quick-start", "", "click"},
                      LoginUse{"SubmitButtonInAFrame", "/frame.html", "sub", "enter", "", "submit"},
                      LoginUse{"LinkInAFrame", "/frame.html", "sub", "quick-start", "", "click"}),
    [](const ::testing::TestParamInfo<LoginUse>& param) { return param.param.name; });

// With a `gameheader` that the form's address does not hold, Enter in the form submits it and
// the launcher stays: Enter is the page's, not the window's.
TEST_F(LauncherWindowTest, EnterInTheFormSubmitsItAndKeepsTheLauncher) {
  SetSetting("global", "gameheader", "/no/such/header");
  ASSERT_TRUE(UseLoginControl({"", "/login.html", "top", "user", "Return", "submit"})) << Err();

  EXPECT_TRUE(LoadedInTheHtmlArea("/game/play"));
  EXPECT_TRUE(StillRunning());
  EXPECT_TRUE(display_.IsOnScreen(window_));
}

TEST_F(LauncherWindowTest, EmptyGameheaderNeverHandsOver) {
  SetSetting("global", "gameheader", "");
  ASSERT_TRUE(UseLoginControl(kSubmitLogin)) << Err();

  EXPECT_TRUE(LoadedInTheHtmlArea("/game/play"));
  EXPECT_TRUE(StillRunning());
  EXPECT_TRUE(display_.IsOnScreen(window_));
}

// A page's new windows go to the system browser when they are web addresses, and nowhere else:
// the launcher and its page stay as they were.
TEST_F(LauncherWindowTest, NewWindowsOfTheLoginAreaOpenInTheSystemBrowserOnly) {
  ASSERT_TRUE(Start({Url("/windows.html")})) << Err();
  const std::vector<std::string> opened = UseNewWindowControls(
      [&](const std::string& id) { return ControlInHtmlArea("/windows.html", id); });

  EXPECT_EQ(opened, (std::vector<std::string>{"https://pay.example/top-up?from=page",
                                              "http://forum.example/thread?id=7"}));
  EXPECT_TRUE(StillRunning());
  EXPECT_TRUE(display_.IsOnScreen(window_));
}

}  // namespace
}  // namespace launcher::testing
