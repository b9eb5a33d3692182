// The launcher window on the fake window system: the controls of its [linkN] sections, when its
// login page shows, the keys it keeps from the page, the hand-over into the game and the close
// question.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "launcher/launcher_standard_dlg.h"
#include "launcher/launcher_translucent_dlg.h"
#include "launcher_fixture.h"
#include "skin/close_caption.h"
#include "support/fake/recording_painter.h"

namespace launcher {
namespace {

using platform::KeyEvent;
using platform::MouseAction;
using platform::MouseButton;
using platform::Rect;
using platform::fake::RecordingPainter;
using testing::FacePixel;
using testing::LauncherFixture;
using testing::LinkFaces;
using testing::ZipSource;
using Log = std::vector<std::string>;

// Links 1, 2, 3 and 6 are buttons (a link, minimise, close, a link), 4 the html area, 5 of no
// known type.
const std::string kConfig =
    "[global]\nlinkCount=6\ntitle=演示登录\ngameheader=/game/enter\ncloseMsg=确定要退出吗?\n"
    "[link1]\ntype=1\nurl=http://portal.test/news?a=1;b=2\nx=10\ny=20\nwidth=99\nheight=99\n"
    "[link2]\ntype=2\nx=300\ny=5\n"
    "[link3]\ntype=3\nx=330\ny=5\n"
    "[link4]\ntype=4\nurl=http://portal.test/login\nx=20\ny=60\nwidth=400\nheight=250\n"
    "[link5]\ntype=7\nx=1\ny=1\n"
    "[link6]\ntype=1\nurl=http://portal.test/register\nx=10\ny=320\n";
// The area of [link4]: its x and y, then x plus width and y plus height, 20 + 400 = 420 and 60 +
// 250 = 310.
constexpr Rect kHtmlRect{20, 60, 420, 310};
// The text each picture message must carry; the plan cases below count the messages and compare
// them with this.
constexpr char kMissingPicture[] = "读取图片失败";

// Sections 4 and 5 get no pictures: the html area draws none, and a section of unknown type makes
// no control.
std::vector<ZipSource> AllFaces() {
  std::vector<ZipSource> faces;
  for (const int number : {1, 2, 3, 6}) {
    const std::vector<ZipSource> link = LinkFaces(number);
    faces.insert(faces.end(), link.begin(), link.end());
  }
  return faces;
}

// The name is the full one inside the archive, such as "config/2_n.png". A name that matches
// nothing removes nothing, so a misspelt one leaves the complete set and the case then tests the
// ordinary window.
std::vector<ZipSource> Without(const std::string& name) {
  std::vector<ZipSource> faces = AllFaces();
  std::erase_if(faces, [&](const ZipSource& face) { return face.name == name; });
  return faces;
}

// The good picture goes first, so that the garbage is the one entry under that name and the test
// does not depend on which of two duplicates is read.
std::vector<ZipSource> WithGarbage(const std::string& name) {
  std::vector<ZipSource> faces = Without(name);
  faces.push_back({name, testing::TextBytes("not a picture")});
  return faces;
}

// The ids in the order the buttons were made. An id follows the section's type, not its number:
// both link buttons are 201, so an id alone does not tell them apart.
std::vector<int> ButtonIds(const CLauncherStandardDlg& companion) {
  std::vector<int> ids;
  for (const CxSkinButton* button : companion.GetButtons()) ids.push_back(button->GetDlgCtrlID());
  return ids;
}

class LauncherWindowTest : public ::testing::Test, public LauncherFixture {
 protected:
  // An empty start address leaves the html area to its own url. A failed ASSERT in here returns
  // from this helper alone; the calling test runs on.
  void OpenStandard(const std::string& start_address = "") {
    ASSERT_TRUE(Install(kConfig, AllFaces()));
    Open(start_address);
  }
  // A left click at a client point of the window.
  void Click(platform::Point at) {
    Window().Mouse(MouseAction::kDown, MouseButton::kLeft, at);
    Window().Mouse(MouseAction::kUp, MouseButton::kLeft, at);
  }
  // The face a button shows now: the first pixel of what it draws, nothing for a fill.
  static std::optional<uint32_t> FaceShown(const CxSkinButton& button) {
    // A new painter for each call, so the first blit belongs to this drawing and not to an earlier
    // one.
    RecordingPainter painter;
    button.DrawItem(painter);
    if (painter.blits.empty()) return std::nullopt;
    // One pixel is enough: the expected colour is worked out by FacePixel from the link number and
    // the face's letter, so a wrong link or a wrong state shows as another value.
    return painter.blits[0].bitmap->At(0, 0);
  }
};

// Section 4 becomes a browser and section 5 nothing, so six sections leave four buttons, and the
// button at index 3 comes from section 6.
TEST_F(LauncherWindowTest, MakesAControlForEveryLinkSectionInOrder) {
  OpenStandard();

  const CLauncherStandardDlg& companion = Companion();
  EXPECT_EQ(ButtonIds(companion), (std::vector<int>{201, 202, 203, 201}));
  struct Expected {
    Rect rect;
    uint8_t tag;
    std::string link;
    int number;
  };
  // The faces' widths differ by link: 21, 22, 23 and 26 pixels, all 10 high. A button that took
  // another link's face would therefore also have a wrong rectangle, as 10 + 21 = 31 for [link1].
  const Expected expected[] = {
      // A button's size is its normal face's, whatever the section's width and height say.
      {{10, 20, 31, 30}, 1, "http://portal.test/news?a=1&b=2", 1},
      {{300, 5, 322, 15}, 2, "_blank", 2},
      {{330, 5, 353, 15}, 3, "_blank", 3},
      // N is the section's number, not the button's position.
      {{10, 320, 36, 330}, 1, "http://portal.test/register", 6},
  };
  // Stops the test before the loop indexes a button that was not made.
  ASSERT_EQ(companion.GetButtons().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const CxSkinButton& button = *companion.GetButtons()[i];
    EXPECT_EQ(button.GetRect(), expected[i].rect);
    EXPECT_EQ(button.GetTag(), expected[i].tag);
    // The configured address has a ';' between its parameters, which reaches the button as '&':
    // "a=1;b=2" becomes "a=1&b=2". The minimise and close sections have no url and hold "_blank".
    EXPECT_EQ(button.GetLinkAddress(), expected[i].link);
    EXPECT_EQ(FaceShown(button), FacePixel(expected[i].number, 'n'));
  }
  ASSERT_EQ(companion.GetBrowsers().size(), 1u);
  // Html areas are numbered from 150 on their own count, whatever their section number; a second
  // one gets 151.
  EXPECT_EQ(companion.GetBrowsers()[0]->GetDlgCtrlID(), 150);
  EXPECT_EQ(companion.GetBrowsers()[0]->GetRect(), kHtmlRect);
  EXPECT_EQ(Window().web_views().size(), 1u);
  EXPECT_EQ(Window().title(), "演示登录");
  EXPECT_EQ(Window().spec().role, "launcher");
  EXPECT_EQ(update_checks, 1);
  EXPECT_TRUE(client.Messages().empty());
}

// The over and pressed faces of [link1] are 1_o and 1_d, and draw mode 0 cuts a face larger
// than its button at the button's edges instead of squeezing it.
TEST_F(LauncherWindowTest, ButtonShowsItsOwnFacesAtTheirOwnSize) {
  OpenStandard();
  const CxSkinButton& button = *Companion().GetButtons()[0];
  // The steps build on each other in one window: the pointer comes over the button, then presses
  // there without leaving, and the button is drawn after each.
  const struct {
    MouseAction action;
    MouseButton mouse_button;
    char face;
  } steps[] = {{MouseAction::kMove, MouseButton::kNone, 'o'},
               {MouseAction::kDown, MouseButton::kLeft, 'd'}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.face);
    Window().Mouse(step.action, step.mouse_button, {15, 25});
    RecordingPainter painter;
    button.DrawItem(painter);

    ASSERT_EQ(painter.blits.size(), 1u);
    EXPECT_EQ(painter.blits[0].bitmap->At(0, 0), FacePixel(1, step.face));
    // The source is as large as the button, 31 - 10 = 21 by 30 - 20 = 10, and starts at the face's
    // corner. Squeezing would show here as a source of the whole larger face.
    EXPECT_EQ(painter.blits[0].source, (Rect{0, 0, 21, 10}));
    EXPECT_EQ(painter.blits[0].target, button.GetRect());
  }
}

// One way for the building of the controls to break off, with what must exist afterwards: the ids
// of the buttons made, the number of web views and the number of messages shown.
struct PlanCase {
  std::string name;
  std::vector<ZipSource> pictures;
  bool web_views_fail;
  std::vector<int> buttons;
  size_t web_views;
  size_t messages;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure; without it, it
// would print the struct's raw bytes.
void PrintTo(const PlanCase& test_case, std::ostream* out) { *out << test_case.name; }

class LauncherPlanTest : public LauncherWindowTest,
                         public ::testing::WithParamInterface<PlanCase> {};

TEST_P(LauncherPlanTest, StopsAtTheFirstControlThatCannotBeMade) {
  const PlanCase& test_case = GetParam();
  ASSERT_TRUE(Install(kConfig, test_case.pictures));
  // Set before the window opens, because the views are made while it opens.
  windows.set_web_views_fail(test_case.web_views_fail);

  Open();

  EXPECT_EQ(ButtonIds(Companion()), test_case.buttons);
  EXPECT_EQ(Window().web_views().size(), test_case.web_views);
  EXPECT_EQ(client.Messages().size(), test_case.messages);
  // With no messages expected the loop has nothing to check; the count above covers that case.
  for (const auto& message : client.Messages()) EXPECT_EQ(message.text, kMissingPicture);
  // The update check starts before any control is made.
  EXPECT_EQ(update_checks, 1);
}

// Controls are made in section order, so the point of the break shows in the counts. A missing
// normal face stops before its button exists: without 2_n only 201 is left. A missing over or
// pressed face stops just after, so 202 is there too. A break at section 2 or 3 leaves no web
// view, since the html area is section 4; one at section 6 leaves it. A missing picture gives one
// message, while a picture that cannot be decoded, or a view that cannot be made, stops the
// building silently.
INSTANTIATE_TEST_SUITE_P(
    LauncherWindow, LauncherPlanTest,
    ::testing::Values(
        PlanCase{"NormalFaceMissing", Without("config/2_n.png"), false, {201}, 0, 1},
        // The button exists, without faces; nothing after it.
        PlanCase{"PressedFaceMissing", Without("config/2_d.png"), false, {201, 202}, 0, 1},
        PlanCase{"OverFaceMissing", Without("config/2_o.png"), false, {201, 202}, 0, 1},
        PlanCase{"NormalFaceIsNoPicture", WithGarbage("config/3_n.png"), false, {201, 202}, 0, 0},
        PlanCase{"LastNormalFaceMissing", Without("config/6_n.png"), false, {201, 202, 203}, 1, 1},
        PlanCase{"HtmlAreaCannotBeMade", AllFaces(), true, {201, 202, 203}, 0, 0}),
    [](const auto& case_info) { return case_info.param.name; });

TEST_F(LauncherWindowTest, ButtonWithoutItsOtherFacesIsFilledAndStillWorks) {
  ASSERT_TRUE(Install(kConfig, Without("config/3_o.png")));
  Open();
  // Building stops at section 3, whose over face is missing, so the close button is the last one
  // in the list.
  const CxSkinButton& close = *Companion().GetButtons().back();
  ASSERT_EQ(close.GetDlgCtrlID(), 203);

  // No blit at all: one missing face takes the normal face away as well, though 3_n is in the
  // archive.
  EXPECT_EQ(FaceShown(close), std::nullopt);
  // In the complete window this button holds "_blank". Here the building broke off at its faces,
  // and the address was not set.
  EXPECT_EQ(close.GetLinkAddress(), "");
  // The answer has to be queued before the click, because the question is asked and answered while
  // the click is handled.
  windows.QueueMessageBoxAnswer(platform::kIdCancel);
  Click({335, 8});
  EXPECT_EQ(windows.message_boxes().size(), 1u);
}

// What the launcher is started with and the address the html area must then go to; an empty start
// address stands for none.
struct StartCase {
  std::string name;
  std::string start_address;
  std::string navigated;
};

void PrintTo(const StartCase& test_case, std::ostream* out) { *out << test_case.name; }

class LauncherStartTest : public LauncherWindowTest,
                          public ::testing::WithParamInterface<StartCase> {};

TEST_P(LauncherStartTest, HtmlAreaOpensTheStartAddressOrItsOwn) {
  OpenStandard(GetParam().start_address);

  // The whole log is compared, so the order counts too: the view first gets an empty rectangle at
  // its own corner and stops redrawing, then loads the blank page, and after that the real
  // address. It thus stays unseen until a page has completed.
  EXPECT_EQ(View().log(), (Log{"bounds 20,60,20,60", "redraw off", "navigate about:blank",
                               "navigate " + GetParam().navigated}));
  // The login page gets no window.external.
  EXPECT_EQ(View().bridge(), nullptr);
}

// 20 bytes of address and 300 of filling make 320, well over the buffer, so the cut falls among
// the q's: 20 + 234 = 254 bytes remain.
const std::string kLongAddress = "http://portal.test/?" + std::string(300, 'q');

INSTANTIATE_TEST_SUITE_P(
    LauncherWindow, LauncherStartTest,
    ::testing::Values(
        StartCase{"NoStartAddress", "", "http://portal.test/login"},
        StartCase{"StartAddress", "http://start.test/login?u=1", "http://start.test/login?u=1"},
        // The companion's buffer holds 254 bytes and the terminator.
        StartCase{"LongStartAddressKeeps254Bytes", kLongAddress, kLongAddress.substr(0, 254)},
        StartCase{"LongStartAddressIsCutAtACharacter",
                  "http://s.test/" + std::string(239, 'q') + "界",
                  "http://s.test/" + std::string(239, 'q')}),
    [](const auto& case_info) { return case_info.param.name; });

// The pages that complete, in order, and whether the login page must be visible after the last of
// them.
struct PageCase {
  std::string name;
  std::vector<std::pair<std::string, bool>> completed;  // address, main frame
  bool shown;
};

void PrintTo(const PageCase& test_case, std::ostream* out) { *out << test_case.name; }

class LauncherPageTest : public LauncherWindowTest,
                         public ::testing::WithParamInterface<PageCase> {};

// Visibility has two parts that must change together: the view's rectangle and its redrawing. Each
// case checks both, since a view with the right size but redraw off would still show nothing new.
TEST_P(LauncherPageTest, LoginPageShowsOnlyOnceARealPageHasCompleted) {
  OpenStandard();

  for (const auto& [url, main_frame] : GetParam().completed) {
    View().FireDocumentComplete(url, main_frame);
  }

  if (GetParam().shown) {
    EXPECT_EQ(View().bounds(), kHtmlRect);
    EXPECT_TRUE(View().redraw());
  } else {
    EXPECT_TRUE(View().bounds().Empty());
    EXPECT_FALSE(View().redraw());
  }
}

// A page completed in a frame is enough to show the area, and showing is final: a blank page that
// completes afterwards does not hide it again.
INSTANTIATE_TEST_SUITE_P(
    LauncherWindow, LauncherPageTest,
    ::testing::Values(
        PageCase{"NothingCompleted", {}, false},
        PageCase{"BlankPage", {{"about:blank", true}}, false},
        PageCase{"Javacript", {{"javacript:void(0)", true}}, false},
        PageCase{"LoginPage", {{"about:blank", true}, {"http://portal.test/login", true}}, true},
        PageCase{"PageInAFrame", {{"http://portal.test/banner", false}}, true},
        PageCase{"BlankPageAfterTheLoginPage",
                 {{"http://portal.test/login", true}, {"about:blank", true}},
                 true}),
    [](const auto& case_info) { return case_info.param.name; });

// Only the first html area has events; its page sizes every area to the last one's rectangle.
TEST_F(LauncherWindowTest, SecondHtmlAreaHasNoEventsOfItsOwn) {
  // No pictures are installed, since both sections are html areas and need none.
  ASSERT_TRUE(
      Install("[global]\nlinkCount=2\ngameheader=/game/\n"
              "[link1]\ntype=4\nurl=http://a.test/\nx=10\ny=10\nwidth=100\nheight=50\n"
              "[link2]\ntype=4\nurl=http://b.test/\nx=200\ny=100\nwidth=300\nheight=200\n",
              {}));
  Open();
  ASSERT_EQ(Companion().GetBrowsers().size(), 2u);
  EXPECT_EQ(Companion().GetBrowsers()[1]->GetDlgCtrlID(), 151);

  // The second view completes a page and then tries an address that holds the gameheader "/game/".
  // Neither has any effect: no area is shown, the navigation is not cancelled and no game address
  // is handed over.
  View(1).FireDocumentComplete("http://b.test/", true);
  EXPECT_FALSE(View(1).FireBeforeNavigate("http://b.test/game/", true));
  EXPECT_TRUE(View(0).bounds().Empty());
  EXPECT_TRUE(View(1).bounds().Empty());
  EXPECT_EQ(game_address, "");

  View(0).FireDocumentComplete("http://a.test/", true);
  // The first area keeps its own corner but takes the size of the last, 300 by 200 instead of 100
  // by 50: 10 + 300 = 310 and 10 + 200 = 210.
  EXPECT_EQ(View(0).bounds(), (Rect{10, 10, 310, 210}));
  EXPECT_EQ(View(1).bounds(), (Rect{200, 100, 500, 300}));
  EXPECT_TRUE(View(0).redraw());
  EXPECT_TRUE(View(1).redraw());

  // A page's new window opens in the player's browser from either area.
  View(0).FireNewWindow("https://a.test/news");
  View(1).FireNewWindow("http://b.test/forum");
  // Left out of the expected list below: an address that is neither http nor https is not passed
  // on to the player's browser.
  View(1).FireNewWindow("file:///etc/passwd");
  EXPECT_EQ(windows.opened_addresses(),
            (std::vector<std::string>{"https://a.test/news", "http://b.test/forum"}));
}

// The navigations are tried in order in one window, and `cancelled` holds one answer for each. An
// empty `game_address` means that nothing is handed over and the launcher goes on.
struct EntryCase {
  std::string name;
  std::string gameheader_line;
  std::vector<std::pair<std::string, bool>> navigations;  // address, main frame
  std::vector<bool> cancelled;
  std::string game_address;
};

void PrintTo(const EntryCase& test_case, std::ostream* out) { *out << test_case.name; }

class GameEntryTest : public LauncherWindowTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(GameEntryTest, FirstAddressHoldingTheGameheaderEndsTheLauncher) {
  const EntryCase& test_case = GetParam();
  // The case's gameheader line lands inside [global], so it must bring its own line end; without
  // one, the [link1] heading would run on in the same line.
  ASSERT_TRUE(Install("[global]\nlinkCount=1\nurlplatform=http://portal.test/api/\n" +
                          test_case.gameheader_line +
                          "[link1]\ntype=4\nurl=http://portal.test/login\nwidth=10\nheight=10\n",
                      {}));
  Open();

  std::vector<bool> cancelled;
  for (const auto& [url, main_frame] : test_case.navigations) {
    // True means that the navigation was stopped. The calls go on after a game address has been
    // found, which lets a case check what happens to later ones.
    cancelled.push_back(View().FireBeforeNavigate(url, main_frame));
  }

  EXPECT_EQ(cancelled, test_case.cancelled);
  EXPECT_EQ(game_address, test_case.game_address);
  // The launcher ends from the loop: nothing of it went inside the navigation.
  EXPECT_EQ(Window().web_views().size(), 1u);
  const auto& ends = windows.end_modal_calls();
  if (test_case.game_address.empty()) {
    EXPECT_TRUE(ends.empty());
  } else {
    // Exactly one end, however many game addresses the case tries.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].window, &Window());
    EXPECT_EQ(ends[0].result, platform::kIdOk);
  }
}

// The header is looked for anywhere in the address, so "/game/enter" matches in the middle, before
// the query.
const std::string kGame = "http://portal.test/game/enter?sid=7&key=k";
const std::string kForeignGame = "http://ads.test/game/enter?sid=666";

INSTANTIATE_TEST_SUITE_P(
    LauncherWindow, GameEntryTest,
    ::testing::Values(
        EntryCase{"MainFrame", "gameheader=/game/enter\n", {{kGame, true}}, {true}, kGame},
        // A frame of the platform's own host: its login form leads into the game.
        EntryCase{"Iframe", "gameheader=/game/enter\n", {{kGame, false}}, {true}, kGame},
        EntryCase{"IframeOnASubdomain",
                  "gameheader=/game/enter\n",
                  {{"https://login.portal.test/game/enter?sid=7", false}},
                  {true},
                  "https://login.portal.test/game/enter?sid=7"},
        // A frame of another host (an advertisement) cannot choose the game address: its try
        // is cancelled, and the main frame's game address later is handed over.
        EntryCase{"ForeignIframeThenMainFrame",
                  "gameheader=/game/enter\n",
                  {{kForeignGame, false},
                   {"http://portal.test@ads.test/game/enter", false},
                   {"http://ads.test/login#portal.test", false},
                   {kGame, true}},
                  {true, true, false, true},
                  kGame},
        // The main frame may lead to any host, as the platform's own pages do.
        EntryCase{"MainFrameOfAnotherHost",
                  "gameheader=/game/enter\n",
                  {{kForeignGame, true}},
                  {true},
                  kForeignGame},
        // Only a web address is a game address: anything else holding the header is cancelled
        // and leads nowhere.
        EntryCase{"OnlyWebAddressesAreHandedOver",
                  "gameheader=/game/enter\n",
                  {{"javascript:location='/game/enter'", true},
                   {"file:///home/player/game/enter.html", true},
                   {"ftp://portal.test/game/enter", false},
                   {"portal.test/game/enter", true},
                   {kGame, true}},
                  {true, true, true, true, true},
                  kGame},
        EntryCase{"OtherAddressProceeds",
                  "gameheader=/game/enter\n",
                  {{"http://portal.test/login?next=1", true}},
                  {false},
                  ""},
        EntryCase{"CaseMatters",
                  "gameheader=/game/enter\n",
                  {{"http://portal.test/GAME/ENTER", true}},
                  {false},
                  ""},
        EntryCase{"LoginThenGame",
                  "gameheader=/game/enter\n",
                  {{"http://portal.test/login?u=1", true}, {kGame, true}},
                  {false, true},
                  kGame},
        // Once ending, nothing navigates and the first game address stands.
        EntryCase{"FirstGameAddressStands",
                  "gameheader=/game/enter\n",
                  {{kGame, true},
                   {"http://portal.test/game/enter?sid=8", true},
                   {"http://portal.test/login", true}},
                  {true, true, true},
                  kGame},
        // An empty header would be in every address, the blank page's first of all: it leads
        // nowhere instead.
        EntryCase{"EmptyGameheaderNeverHandsOver",
                  "gameheader=\n",
                  {{"about:blank", true}, {"http://portal.test/login", true}},
                  {false, false},
                  ""},
        EntryCase{
            "MissingGameheaderIsEmpty", "", {{"http://portal.test/frame", false}}, {false}, ""}),
    [](const auto& case_info) { return case_info.param.name; });

// `for_web_view` says that the key was on its way to the page rather than to the window itself;
// the same key can get a different answer for each.
struct KeyCase {
  std::string name;
  int key;
  platform::Modifiers modifiers;
  bool for_web_view;
  bool swallowed;
};

void PrintTo(const KeyCase& test_case, std::ostream* out) { *out << test_case.name; }

class LauncherKeyTest : public LauncherWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LauncherKeyTest, KeepsOnlyItsKeysFromThePage) {
  const KeyCase& test_case = GetParam();
  OpenStandard();

  // The event goes straight to the window's handler, whose result says whether the key was taken;
  // false lets it travel on to where it was headed.
  const bool swallowed =
      Window().events().OnKeyDown(KeyEvent{.virtual_key = test_case.key,
                                           .modifiers = test_case.modifiers,
                                           .for_web_view = test_case.for_web_view});

  EXPECT_EQ(swallowed, test_case.swallowed);
  // No key closes the launcher or asks to.
  EXPECT_TRUE(windows.end_modal_calls().empty());
  EXPECT_TRUE(windows.message_boxes().empty());
}

constexpr platform::Modifiers kNone{};
constexpr platform::Modifiers kShift{.shift = true, .control = false, .alt = false};
constexpr platform::Modifiers kControl{.shift = false, .control = true, .alt = false};
constexpr platform::Modifiers kAlt{.shift = false, .control = false, .alt = true};
constexpr int kKeyA = 'A';
// The Win32 codes of the function keys follow one another from F1 at 112, so F5 is 112 + 4.
constexpr int kVkF5 = 116;

// F1 to F12 are taken wherever they were headed. Other keys are taken only on the window itself
// and only with Ctrl or Shift held; Alt does not count. Enter and Escape are exempt even then, as
// the Ctrl and Shift cases show.
INSTANTIATE_TEST_SUITE_P(
    LauncherWindow, LauncherKeyTest,
    ::testing::Values(KeyCase{"EnterInThePage", platform::kVkReturn, kNone, true, false},
                      KeyCase{"EnterOnTheWindow", platform::kVkReturn, kNone, false, false},
                      KeyCase{"CtrlEnter", platform::kVkReturn, kControl, false, false},
                      KeyCase{"EscapeInThePage", platform::kVkEscape, kNone, true, false},
                      KeyCase{"ShiftEscape", platform::kVkEscape, kShift, false, false},
                      KeyCase{"F1", platform::kVkF1, kNone, false, true},
                      KeyCase{"F5InThePage", kVkF5, kNone, true, true},
                      KeyCase{"F12", platform::kVkF12, kNone, true, true},
                      KeyCase{"F13IsNoFunctionKeyOfThese", platform::kVkF12 + 1, kNone, false,
                              false},
                      KeyCase{"Letter", kKeyA, kNone, false, false},
                      KeyCase{"LetterInThePage", kKeyA, kNone, true, false},
                      KeyCase{"CtrlLetterOnTheWindow", kKeyA, kControl, false, true},
                      KeyCase{"ShiftLetterOnTheWindow", kKeyA, kShift, false, true},
                      KeyCase{"ShiftKeyItselfOnTheWindow", platform::kVkShift, kShift, false, true},
                      KeyCase{"AltLetterOnTheWindow", kKeyA, kAlt, false, false},
                      // The player types the login: capitals and pasting reach the page.
                      KeyCase{"ShiftLetterInThePage", kKeyA, kShift, true, false},
                      KeyCase{"CtrlLetterInThePage", kKeyA, kControl, true, false}),
    [](const auto& case_info) { return case_info.param.name; });

// The name starts after the last separator and ends at its last dot, so "my.launcher.bin" gives
// "my.launcher" and the dot of the folder "game.d" cuts nothing. A dot that starts the name is no
// extension and stays; a dot at the end goes. With '\\' as the separator a '/' divides folders
// too.
TEST(LauncherCloseCaption, IsTheExecutablesNameWithoutFolderAndExtension) {
  const struct {
    const char* path;
    char separator;
    const char* caption;
  } cases[] = {
      {"C:\\games\\Launcher.exe", '\\', "Launcher"},
      {"C:/games/Launcher.exe", '\\', "Launcher"},
      {"D:\\游戏\\登录器.exe", '\\', "登录器"},
      {"Launcher.exe", '\\', "Launcher"},
      {"/opt/game/launcher", '/', "launcher"},
      {"/opt/game.d/launcher", '/', "launcher"},
      {"/opt/game/my.launcher.bin", '/', "my.launcher"},
      {"/opt/game/.launcher", '/', ".launcher"},
      {"/opt/game/launcher.", '/', "launcher"},
      {"launcher", '/', "launcher"},
  };
  for (const auto& c : cases) EXPECT_EQ(CloseCaption(c.path, c.separator), c.caption) << c.path;
}

// `answer` is what the player replies to the question, and `ends` whether the launcher must then
// finish.
struct CloseCase {
  std::string name;
  bool from_window_manager;  // else the close button
  int answer;
  bool ends;
};

void PrintTo(const CloseCase& test_case, std::ostream* out) { *out << test_case.name; }

class LauncherCloseTest : public LauncherWindowTest,
                          public ::testing::WithParamInterface<CloseCase> {};

TEST_P(LauncherCloseTest, AsksFirstAndOnlyOkCloses) {
  const CloseCase& test_case = GetParam();
  // The folder has a name outside ASCII, to show that only the file's name gets into the caption.
  // That name also differs from the window's title, so the two cannot be confused.
  client.fake().files.set_executable_path("/opt/游戏/launcher");
  OpenStandard();
  windows.QueueMessageBoxAnswer(test_case.answer);

  if (test_case.from_window_manager) {
    Window().events().OnCloseRequested();
  } else {
    // Inside the close button, which covers x 330 to 353 and y 5 to 15.
    Click({335, 8});
  }

  ASSERT_EQ(windows.message_boxes().size(), 1u);
  const auto& box = windows.message_boxes()[0];
  EXPECT_EQ(box.owner, &Window());
  // The closeMsg of kConfig.
  EXPECT_EQ(box.text, "确定要退出吗?");
  EXPECT_EQ(box.caption, "launcher");
  EXPECT_EQ(box.flags, platform::kMbQuestionFlags);
  // After Cancel nothing has ended and the window stays open.
  EXPECT_EQ(windows.end_modal_calls().size(), test_case.ends ? 1u : 0u);
  EXPECT_EQ(game_address, "");
  // The close button's link is "_blank": nothing is opened.
  EXPECT_TRUE(windows.opened_addresses().empty());
}

// Both ways of closing are paired with both answers, so neither can skip the question or read the
// reply differently.
INSTANTIATE_TEST_SUITE_P(
    LauncherWindow, LauncherCloseTest,
    ::testing::Values(CloseCase{"ButtonOk", false, platform::kIdOk, true},
                      CloseCase{"ButtonCancel", false, platform::kIdCancel, false},
                      CloseCase{"WindowManagerOk", true, platform::kIdOk, true},
                      CloseCase{"WindowManagerCancel", true, platform::kIdCancel, false}),
    [](const auto& case_info) { return case_info.param.name; });

TEST_F(LauncherWindowTest, MinimiseButtonMinimisesAndLinkButtonOpensItsPage) {
  OpenStandard();

  // First a point in the minimise button, {300, 5, 322, 15}, then one in the button of [link1],
  // {10, 20, 31, 30}.
  Click({305, 8});
  Click({15, 25});

  // One show call in all: the link button does not touch the window's state.
  EXPECT_EQ(Window().shows(), std::vector<int>{platform::kSwMinimize});
  EXPECT_EQ(windows.opened_addresses(),
            std::vector<std::string>{"http://portal.test/news?a=1&b=2"});
  // Neither button may end the launcher or bring up the close question, though both share the
  // click path with the close button.
  EXPECT_TRUE(windows.end_modal_calls().empty());
  EXPECT_TRUE(windows.message_boxes().empty());
}

}  // namespace
}  // namespace launcher
