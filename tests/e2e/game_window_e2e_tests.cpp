// The game window of the real packed client, under Xvfb with openbox, against the demo
// platform's game page: its three states as the player sees them and moves between them.
#include <json/json.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "client_e2e_test.h"
#include "support/json_document.h"
#include "support/launcher_tool_run.h"
#include "support/rgba_png.h"

namespace launcher::testing {
namespace {

// Title-bar button types of the demo skin.
constexpr int kMaximizeButton = 6;
constexpr int kMinimizeButton = 7;
constexpr int kRestoreButton = 10;
constexpr int kHomeLinkButton = 12;
// Frame pieces, in the order of edgeImage1 .. edgeImage8.
constexpr int kTitleBandPiece = 1;
constexpr int kLeftEdgePiece = 3;
constexpr int kRightEdgePiece = 4;
constexpr int kBottomEdgePiece = 6;

// The game page's own background.
constexpr uint32_t kGamePageColour = 0x0F1722;

// A smallest game that fits the test screen's work area (the demo skin's 1000 x 640 does not),
// and the normal window the first restore centres in the work area at that size.
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 500;
constexpr XRect kNormal = {kWorkArea.x + (kWorkArea.width - kMinWidth) / 2,
                           kWorkArea.y + (kWorkArea.height - kMinHeight) / 2, kMinWidth,
                           kMinHeight};
constexpr XRect kWholeScreen = {0, 0, kScreen.width, kScreen.height};
// A point of the title band where no button lies, in either state: between the title and the
// server list's button, left of the check box's button of the normal window.
constexpr Point kOnTitleBand = {250, 14};

Point Offset(Point point, int dx, int dy) { return {point.x + dx, point.y + dy}; }

class GameWindowTest : public ClientE2eTest {
 protected:
  void SetUp() override {
    ClientE2eTest::SetUp();
    SetSetting("global", "minGameWidth", std::to_string(kMinWidth));
    SetSetting("global", "minGameHeight", std::to_string(kMinHeight));
  }

  // Logs in and reads the packed skin's cells and buttons; false when either fails.
  bool Enter() {
    game_ = EnterGame();
    if (game_ == 0) return false;
    const ChildResult config = RunLauncherTool({"config", temp_ / "launcher"});
    sheet_ = ReadRgbaPng(temp_ / "skin/config/style.png");
    return ParseJson(config.out, skin_) && AwaitFrame(kWorkArea);
  }

  std::optional<XRect> Frame() const { return display_.Frame(game_); }

  // Waits until the game window lies at `expected`.
  bool AwaitFrame(const XRect& expected) const {
    return WaitFor([&] { return Frame() == expected; }, kLimit);
  }
  // Gives a change that must not come the time to come anyway; true when the window stayed.
  bool StaysAt(const XRect& expected) const {
    return !WaitFor([&] { return Frame() != expected; }, kGrace) && Frame() == expected;
  }

  // Where the button of that type lies on the screen, as the window lies now: a negative x
  // counts from the right edge, less the right frame edge while normal.
  XRect ButtonOnScreen(int type, bool maximized) const {
    const Json::Value& button = Button(type);
    const XRect frame = Frame().value_or(XRect{});
    const int right_edge = maximized ? 0 : Cell(Piece(kRightEdgePiece))["width"].asInt();
    return {frame.x + frame.width + button["x"].asInt() - right_edge, frame.y + button["y"].asInt(),
            button["picWidth"].asInt(), button["picHeight"].asInt()};
  }

  bool ClickButton(int type, bool maximized, int repeat = 1) const {
    const XRect place = ButtonOnScreen(type, maximized);
    return display_.MovePointer(place.x + place.width / 2, place.y + place.height / 2) &&
           display_.Click(1, repeat);
  }

  // Whether the button's resting face (frame 0 of its cell) lies at its place, every pixel.
  bool ShowsFace(int type, bool maximized) const {
    const XRect place = ButtonOnScreen(type, maximized);
    const Json::Value& cell = Cell(Button(type)["image"].asInt());
    return WaitFor(
        [&] {
          const Screenshot screen = display_.Capture();
          for (int y = 0; y < place.height; ++y) {
            for (int x = 0; x < place.width; ++x) {
              const uint32_t face =
                  sheet_.At(cell["x"].asInt() + x, cell["y"].asInt() + y) & 0xFFFFFF;
              if (!Near(screen.At(place.x + x, place.y + y), face)) return false;
            }
          }
          return true;
        },
        kGrace);
  }

  // The state buttons as each state shows them: restore while maximized, maximize while normal.
  void ExpectStateButtons(bool maximized) const {
    MovePointerAway();
    EXPECT_EQ(ShowsFace(kRestoreButton, maximized), maximized);
    EXPECT_EQ(ShowsFace(kMaximizeButton, maximized), !maximized);
  }

  // Out of every button's way, so that each rests in its normal face.
  void MovePointerAway() const { EXPECT_TRUE(display_.MovePointer(2, 2)); }

  // A pixel of a frame piece (the pixels of an edge piece repeat along its edge).
  uint32_t PiecePixel(int piece, int x, int y) const {
    const Json::Value& cell = Cell(Piece(piece));
    return sheet_.At(cell["x"].asInt() + x, cell["y"].asInt() + y) & 0xFFFFFF;
  }
  int PieceWidth(int piece) const { return Cell(Piece(piece))["width"].asInt(); }
  int PieceHeight(int piece) const { return Cell(Piece(piece))["height"].asInt(); }

  // The window covers the screen and the page covers the window: no frame, no title band.
  bool FullScreenShown() const {
    return AwaitFrame(kWholeScreen) && Near(AwaitPixel({2, 2}, kGamePageColour), kGamePageColour) &&
           Near(AwaitPixel(kOnTitleBand, kGamePageColour), kGamePageColour) &&
           display_.Property(game_, "_NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN") !=
               std::string::npos;
  }

  XWindowId game_ = 0;

 private:
  const Json::Value& Button(int type) const {
    for (const Json::Value& button : skin_["gameButtons"]) {
      if (button["type"].asInt() == type) return button;
    }
    ADD_FAILURE() << "no button of type " << type;
    return Json::Value::nullSingleton();
  }
  int Piece(int piece) const { return skin_["edgeImages"][piece].asInt(); }
  const Json::Value& Cell(int number) const { return skin_["gamePics"][number - 1]; }

  Json::Value skin_;
  RgbaPicture sheet_;
};

// The game window opens maximized in the work area, and a right click in its page goes to the
// page's script as the client's event (kind, x and y in the page, shift), not to the page.
TEST_F(GameWindowTest, GameWindowFillsTheWorkAreaAndReportsRightClicksToThePage) {
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  EXPECT_TRUE(WaitFor([&] { return display_.Frame(game) == kWorkArea; }, kLimit))
      << Described(display_.Frame(game));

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

// Keys typed into the game page reach it, Shift included; a function key stays the window's
// (F8 makes it full screen) and never reaches the page.
TEST_F(GameWindowTest, KeysTypedIntoTheGamePageReachItAndFunctionKeysStayTheWindows) {
  ASSERT_TRUE(Enter()) << Err();
  constexpr int kTitleBand = 27;  // the demo skin's title band
  ASSERT_TRUE(ClickAt({kWorkArea.x + 100, kWorkArea.y + kTitleBand + 60}));
  ASSERT_TRUE(display_.Keys("shift+a"));
  ASSERT_TRUE(display_.Keys("F8"));
  EXPECT_TRUE(FullScreenShown()) << Described(Frame());
  ASSERT_TRUE(display_.Keys("b"));
  // Keys arrive in order: once the page has b, it would have had F8 before it.
  ASSERT_TRUE(AwaitReport([](const Json::Value& report) {
                return report["event"] == "keydown" && report["page"] == "/game/play" &&
                       report["key"] == "b";
              }).has_value());
  std::vector<std::string> keys;
  for (const Json::Value& report : platform_.Reports()) {
    if (report["event"] == "keydown" && report["page"] == "/game/play") {
      keys.push_back(report["key"].asString() + (report["shift"] == "true" ? " shift" : ""));
    }
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Shift shift", "A shift", "b"}));
}

// ---------------------------------------------------------------------------------------------
// Maximized and normal, by the title-bar buttons.

TEST_F(GameWindowTest, StartsMaximizedAndTheStateButtonsMoveBetweenMaximizedAndNormal) {
  ASSERT_TRUE(Enter()) << Err();
  EXPECT_EQ(display_.Property(game_, "WM_WINDOW_ROLE"), "game");
  EXPECT_EQ(display_.Property(game_, "_NET_WM_NAME"), "演示游戏");
  ExpectStateButtons(true);
  // Maximized, only the title band: the page reaches the window's left edge.
  EXPECT_TRUE(
      Near(AwaitPixel({kWorkArea.x + 1, kWorkArea.y + 300}, kGamePageColour), kGamePageColour));

  ASSERT_TRUE(ClickButton(kRestoreButton, true));
  ASSERT_TRUE(AwaitFrame(kNormal)) << Described(Frame());
  ExpectStateButtons(false);
  // The frame's edges, each probed one pixel in from the window's edge.
  const int middle_x = kNormal.x + kNormal.width / 2;
  const int middle_y = kNormal.y + kNormal.height / 2;
  const std::vector<std::pair<Point, uint32_t>> edges = {
      {{kNormal.x + 1, middle_y}, PiecePixel(kLeftEdgePiece, 1, 0)},
      {{kNormal.x + kNormal.width - 2, middle_y},
       PiecePixel(kRightEdgePiece, PieceWidth(kRightEdgePiece) - 2, 0)},
      {{middle_x, kNormal.y + kNormal.height - 2},
       PiecePixel(kBottomEdgePiece, 0, PieceHeight(kBottomEdgePiece) - 2)},
      {{middle_x, kNormal.y + 1}, PiecePixel(kTitleBandPiece, 0, 1)},
  };
  for (const auto& [point, colour] : edges) {
    EXPECT_TRUE(Near(AwaitPixel(point, colour), colour)) << point.x << "," << point.y;
  }

  ASSERT_TRUE(ClickButton(kMaximizeButton, false));
  ASSERT_TRUE(AwaitFrame(kWorkArea)) << Described(Frame());
  ExpectStateButtons(true);
}

TEST_F(GameWindowTest, MinimizeButtonMinimizes) {
  ASSERT_TRUE(Enter()) << Err();
  ASSERT_TRUE(ClickButton(kMinimizeButton, true));
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(game_); }, kLimit));
  EXPECT_NE(display_.Property(game_, "_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN"),
            std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Sizing by the frame's edges: the normal window follows and stops at its smallest size; the
// maximized one has no edges.

struct EdgeDrag {
  const char* name;
  Point grip;  // pressed, in the normal window
  struct Step {
    int dx;
    int dy;
    XRect frame;  // where the window then lies
  };
  std::vector<Step> steps;  // pointer offsets from the grip, in order, the button held
};

void PrintTo(const EdgeDrag& drag, std::ostream* out) { *out << drag.name; }

class GameWindowEdgeTest : public GameWindowTest, public ::testing::WithParamInterface<EdgeDrag> {};

TEST_P(GameWindowEdgeTest, SizesTheNormalWindowDownToItsSmallestSize) {
  ASSERT_TRUE(Enter()) << Err();
  ASSERT_TRUE(ClickButton(kRestoreButton, true));
  ASSERT_TRUE(AwaitFrame(kNormal));
  const Point grip = Offset({kNormal.x, kNormal.y}, GetParam().grip.x, GetParam().grip.y);
  ASSERT_TRUE(display_.MovePointer(grip.x, grip.y));
  ASSERT_TRUE(display_.Press(1));
  for (const EdgeDrag::Step& step : GetParam().steps) {
    const Point to = Offset(grip, step.dx, step.dy);
    ASSERT_TRUE(display_.MovePointer(to.x, to.y));
    EXPECT_TRUE(AwaitFrame(step.frame))
        << "at " << step.dx << "," << step.dy << ": " << Described(Frame()) << Err();
  }
  ASSERT_TRUE(display_.Release(1));
  EXPECT_TRUE(StaysAt(GetParam().steps.back().frame));
}

constexpr int kW = kNormal.width;
constexpr int kH = kNormal.height;

INSTANTIATE_TEST_SUITE_P(
    Edges, GameWindowEdgeTest,
    ::testing::Values(EdgeDrag{"RightEdge",
                               {kW - 2, kH / 2},
                               {{60, 0, {kNormal.x, kNormal.y, kW + 60, kH}}, {-100, 0, kNormal}}},
                      EdgeDrag{"BottomEdge",
                               {kW / 2, kH - 2},
                               {{0, 40, {kNormal.x, kNormal.y, kW, kH + 40}}, {0, -90, kNormal}}},
                      EdgeDrag{"BottomRightCorner",
                               {kW - 2, kH - 2},
                               {{50, 40, {kNormal.x, kNormal.y, kW + 50, kH + 40}},
                                {-120, -120, kNormal}}},
                      // Past the smallest width the right edge moves on with the dragged left edge.
                      EdgeDrag{"LeftEdge",
                               {1, kH / 2},
                               {{-50, 0, {kNormal.x - 50, kNormal.y, kW + 50, kH}},
                                {100, 0, {kNormal.x + 100, kNormal.y, kW, kH}}}}),
    [](const ::testing::TestParamInfo<EdgeDrag>& param) { return std::string(param.param.name); });

TEST_F(GameWindowTest, MaximizedWindowNeitherSizesNorMovesFromItsEdgesOrTitleBand) {
  ASSERT_TRUE(Enter()) << Err();
  const int right = kWorkArea.x + kWorkArea.width - 1;
  const int bottom = kWorkArea.y + kWorkArea.height - 1;
  const std::vector<std::pair<Point, Point>> drags = {
      {{kWorkArea.x, kWorkArea.y + 300}, {kWorkArea.x + 150, kWorkArea.y + 300}},
      {{right, kWorkArea.y + 300}, {right - 150, kWorkArea.y + 300}},
      {{kWorkArea.x + 400, bottom}, {kWorkArea.x + 400, bottom - 150}},
      {{right, bottom}, {right - 150, bottom - 150}},
      {Offset({kWorkArea.x, kWorkArea.y}, kOnTitleBand.x, kOnTitleBand.y),
       {kWorkArea.x + 300, kWorkArea.y + 200}},
  };
  for (const auto& [from, to] : drags) {
    SCOPED_TRACE(std::to_string(from.x) + "," + std::to_string(from.y));
    ASSERT_TRUE(display_.MovePointer(from.x, from.y));
    ASSERT_TRUE(display_.Press(1));
    ASSERT_TRUE(display_.MovePointer((from.x + to.x) / 2, (from.y + to.y) / 2));
    ASSERT_TRUE(display_.MovePointer(to.x, to.y));
    ASSERT_TRUE(display_.Release(1));
    EXPECT_TRUE(StaysAt(kWorkArea)) << Described(Frame());
  }
}

// ---------------------------------------------------------------------------------------------
// A double click on the title band toggles maximized and normal; on a title-bar button it is
// two clicks of that button and nothing more.

struct DoubleClick {
  const char* name;
  bool from_maximized;
  bool on_button;  // the home-page link, whose clicks only open the system browser
  XRect frame;     // where the window then lies
};

void PrintTo(const DoubleClick& click, std::ostream* out) { *out << click.name; }

class GameWindowDoubleClickTest : public GameWindowTest,
                                  public ::testing::WithParamInterface<DoubleClick> {};

TEST_P(GameWindowDoubleClickTest, TogglesOnTheTitleBandOnly) {
  const DoubleClick& click = GetParam();
  ASSERT_TRUE(Enter()) << Err();
  XRect start = kWorkArea;
  if (!click.from_maximized) {
    ASSERT_TRUE(ClickButton(kRestoreButton, true));
    ASSERT_TRUE(AwaitFrame(kNormal));
    start = kNormal;
  }
  if (click.on_button) {
    ASSERT_TRUE(ClickButton(kHomeLinkButton, click.from_maximized, 2));
  } else {
    const Point band = Offset({start.x, start.y}, kOnTitleBand.x, kOnTitleBand.y);
    ASSERT_TRUE(display_.MovePointer(band.x, band.y) && display_.Click(1, 2));
  }
  if (click.frame == start) {
    EXPECT_TRUE(StaysAt(start)) << Described(Frame());
  } else {
    EXPECT_TRUE(AwaitFrame(click.frame)) << Described(Frame()) << Err();
  }
  ExpectStateButtons(click.frame == kWorkArea);
}

INSTANTIATE_TEST_SUITE_P(
    Places, GameWindowDoubleClickTest,
    ::testing::Values(DoubleClick{"TitleBandOfTheMaximizedWindow", true, false, kNormal},
                      DoubleClick{"TitleBandOfTheNormalWindow", false, false, kWorkArea},
                      DoubleClick{"ButtonOfTheMaximizedWindow", true, true, kWorkArea},
                      DoubleClick{"ButtonOfTheNormalWindow", false, true, kNormal}),
    [](const ::testing::TestParamInfo<DoubleClick>& param) {
      return std::string(param.param.name);
    });

// ---------------------------------------------------------------------------------------------
// Function keys: the demo skin binds full screen to F8 (its full-screen button) and F11 (its
// menu entry) and the boss key's action to F9, which only Alt+D runs. A case may bind more.

struct KeyRun {
  const char* name;
  std::vector<std::pair<std::string, std::string>> bindings;  // [gamebuttonN] key, shortCut
  struct Step {
    std::string keys;  // xdotool's names
    XRect frame;       // where the window then lies
  };
  std::vector<Step> steps;
};

void PrintTo(const KeyRun& run, std::ostream* out) { *out << run.name; }

class GameWindowKeyTest : public GameWindowTest, public ::testing::WithParamInterface<KeyRun> {};

TEST_P(GameWindowKeyTest, FunctionKeysMoveBetweenTheStates) {
  for (const auto& [section, key] : GetParam().bindings) SetSetting(section, "shortCut", key);
  ASSERT_TRUE(Enter()) << Err();
  XRect before = kWorkArea;
  for (const KeyRun::Step& step : GetParam().steps) {
    SCOPED_TRACE(step.keys);
    ASSERT_TRUE(display_.Keys(step.keys));
    if (step.frame == kWholeScreen) {
      EXPECT_TRUE(FullScreenShown()) << Described(Frame());
    }
    if (step.frame == before) {
      EXPECT_TRUE(StaysAt(before)) << Described(Frame());
    } else {
      EXPECT_TRUE(AwaitFrame(step.frame)) << Described(Frame()) << Err();
    }
    before = step.frame;
  }
  EXPECT_TRUE(display_.IsOnScreen(game_));
  if (before != kWholeScreen) ExpectStateButtons(before == kWorkArea);
}

// The demo skin's maximize and restore buttons, bound to F2 and F3.
const std::vector<std::pair<std::string, std::string>> kStateKeys = {{"gamebutton2", "2"},
                                                                     {"gamebutton3", "3"}};

INSTANTIATE_TEST_SUITE_P(
    Keys, GameWindowKeyTest,
    ::testing::Values(
        KeyRun{"F8TogglesFullScreen", {}, {{"F8", kWholeScreen}, {"F8", kWorkArea}}},
        KeyRun{"F11TogglesFullScreen", {}, {{"F11", kWholeScreen}, {"F11", kWorkArea}}},
        KeyRun{"F8AndF11ToggleTheSameFullScreen", {}, {{"F8", kWholeScreen}, {"F11", kWorkArea}}},
        KeyRun{"F9DoesNothing", {}, {{"F9", kWorkArea}}},
        KeyRun{"FullScreenReturnsToTheNormalWindow",
               kStateKeys,
               {{"F3", kNormal}, {"F8", kWholeScreen}, {"F8", kNormal}}},
        KeyRun{"OtherKeysKeepFullScreen",
               {},
               {{"F8", kWholeScreen},
                {"F9", kWholeScreen},
                {"F1", kWholeScreen},
                {"Escape", kWholeScreen},
                {"Return", kWholeScreen},
                {"a", kWholeScreen},
                {"F8", kWorkArea}}},
        KeyRun{"RestoreAndMaximizeKeysKeepFullScreenAndChooseWhereItEnds",
               kStateKeys,
               {{"F8", kWholeScreen},
                {"F3", kWholeScreen},
                {"F8", kNormal},
                {"F8", kWholeScreen},
                {"F2", kWholeScreen},
                {"F8", kWorkArea}}}),
    [](const ::testing::TestParamInfo<KeyRun>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace launcher::testing
