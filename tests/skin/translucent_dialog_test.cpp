// Where a skinned window opens, how it is dragged and held inside the work areas.
#include "skin/translucent_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "skinned_test_window.h"
#include "support/fake/fake_window_system.h"

namespace launcher {
namespace {

using platform::MouseAction;
using platform::MouseButton;
using platform::Rect;
using platform::fake::FakeWindowSystem;
using testing::SkinnedTestWindow;
using testing::SolidBitmap;

struct CentringCase {
  std::string name;
  Rect work_area;
  platform::Size picture;
  Rect bounds;
};

void PrintTo(const CentringCase& test_case, std::ostream* out) { *out << test_case.name; }

class CentringTest : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CentringTest, OpensCentredInTheWorkAreaAtThePicturesSize) {
  const CentringCase& test_case = GetParam();
  FakeWindowSystem windows;
  windows.set_work_area(test_case.work_area);
  const Bitmap picture = SolidBitmap(test_case.picture.width, test_case.picture.height, 0x80FF0000);
  SkinnedTestWindow dialog(windows, picture);

  ASSERT_TRUE(dialog.Create());

  ASSERT_EQ(windows.made_windows().size(), 1u);
  const platform::WindowSpec& made = windows.made_windows()[0];
  EXPECT_EQ(made.bounds, test_case.bounds);
  EXPECT_EQ(made.kind, platform::WindowKind::kSkinned);
  EXPECT_EQ(made.role, "skinned");
  EXPECT_EQ(made.title, "Skinned");
  EXPECT_EQ(made.owner, nullptr);
  // Compares addresses: the window shows the caller's own bitmap and not a copy, so picture must
  // outlive dialog, which holds here because dialog is declared last.
  EXPECT_EQ(dialog.Fake().skin(), &picture);
}

// Half of the free space is added to the work area's origin: with the taskbar on the left, (1280 -
// 64 - 400) / 2 = 408, and 64 + 408 = 472. The order of the sums matters on the second screen,
// where (1920 - 1) / 2 = 959 gives -1920 + 959 = -961; halving -1920 + 0 - 1 in one go would round
// toward zero to -960.
INSTANTIATE_TEST_SUITE_P(
    TranslucentDialog, CentringTest,
    ::testing::Values(
        CentringCase{"Plain", {0, 0, 1280, 984}, {400, 300}, {440, 342, 840, 642}},
        CentringCase{"TaskbarOnTheLeft", {64, 0, 1280, 1024}, {400, 300}, {472, 362, 872, 662}},
        CentringCase{"TaskbarAtTheTop", {0, 40, 1280, 1024}, {400, 300}, {440, 382, 840, 682}},
        CentringCase{"OddRemainderRoundsDown", {0, 0, 101, 101}, {50, 50}, {25, 25, 75, 75}},
        // (100 - 151) / 2 is -25 toward zero, not -26.
        CentringCase{"LargerThanTheWorkAreaRoundsTowardZero",
                     {0, 0, 100, 100},
                     {151, 151},
                     {-25, -25, 126, 126}},
        CentringCase{
            "WorkAreaOnASecondScreen", {-1920, 0, 0, 1080}, {1, 1}, {-961, 539, -960, 540}}),
    [](const auto& case_info) { return case_info.param.name; });

TEST(TranslucentDialog, PictureWithoutPixelsMakesNoWindow) {
  FakeWindowSystem windows;
  const Bitmap empty;
  SkinnedTestWindow dialog(windows, empty);

  // DoModal answers -1 when no window came about. With an empty picture the window system is not
  // even asked for one, as the check of made_windows shows.
  EXPECT_EQ(dialog.DoModal(), -1);

  EXPECT_TRUE(windows.made_windows().empty());
  EXPECT_EQ(dialog.GetWindow(), nullptr);
}

TEST(TranslucentDialog, WindowTheSystemCannotMakeRunsNothing) {
  FakeWindowSystem windows;
  windows.set_windows_fail(true);
  const Bitmap picture = SolidBitmap(4, 4, 0xFF000000);
  bool controls_made = false;
  // The flag turns true if the dialog asks for its controls, so it shows that the window comes
  // first and that a failure there ends the work before CreateCompanion.
  SkinnedTestWindow dialog(windows, picture, [&](SkinControls&) { controls_made = true; });

  EXPECT_EQ(dialog.DoModal(), -1);

  EXPECT_FALSE(controls_made);
}

struct MovingCase {
  std::string name;
  Rect work_area;
  Rect proposed;
  Rect held;
};

void PrintTo(const MovingCase& test_case, std::ostream* out) { *out << test_case.name; }

class MovingTest : public ::testing::TestWithParam<MovingCase> {};

TEST_P(MovingTest, DraggedWindowStaysInsideTheWorkArea) {
  const MovingCase& test_case = GetParam();
  FakeWindowSystem windows;
  windows.set_work_area(test_case.work_area);
  // The picture gets the size of the proposed rectangle, since a window opens at its picture's
  // size and a drag changes only its position.
  const Bitmap picture = SolidBitmap(test_case.proposed.Width(), test_case.proposed.Height(), 0);
  SkinnedTestWindow dialog(windows, picture);
  ASSERT_TRUE(dialog.Create());

  // OnMoving corrects the proposed bounds in place, so it is given a copy and the case stays as it
  // was.
  Rect bounds = test_case.proposed;
  dialog.Fake().events().OnMoving(bounds);

  EXPECT_EQ(bounds, test_case.held);
}

constexpr Rect kScreenWorkArea{0, 0, 1280, 984};
constexpr Rect kTopTaskbarWorkArea{0, 40, 1280, 1024};
constexpr Rect kLeftTaskbarWorkArea{64, 0, 1280, 1024};

// The rectangle is shifted, not shrunk: 1400 is 120 past the right edge at 1280, so 1000 becomes
// 880 and the width stays 400. When the window is wider than the work area, a left edge that is
// out takes precedence: -50 to 350 in a width of 300 becomes 0 to 400. With only the right edge
// out, 50 to 450 moves back by 150, to -100 to 300.
INSTANTIATE_TEST_SUITE_P(
    TranslucentDialog, MovingTest,
    ::testing::Values(
        MovingCase{
            "InsideIsLeftAlone", kScreenWorkArea, {100, 100, 500, 400}, {100, 100, 500, 400}},
        MovingCase{"PastTheLeftEdge", kScreenWorkArea, {-30, 100, 370, 400}, {0, 100, 400, 400}},
        MovingCase{"OnTheLeftEdge", kScreenWorkArea, {0, 100, 400, 400}, {0, 100, 400, 400}},
        MovingCase{
            "PastTheRightEdge", kScreenWorkArea, {1000, 100, 1400, 400}, {880, 100, 1280, 400}},
        MovingCase{"PastTheTopEdge", kScreenWorkArea, {100, -5, 500, 295}, {100, 0, 500, 300}},
        MovingCase{
            "PastTheBottomEdge", kScreenWorkArea, {100, 900, 500, 1200}, {100, 684, 500, 984}},
        MovingCase{"PastACorner", kScreenWorkArea, {-10, 900, 390, 1200}, {0, 684, 400, 984}},
        MovingCase{"AgainstATaskbarAtTheTop",
                   kTopTaskbarWorkArea,
                   {100, 10, 500, 310},
                   {100, 40, 500, 340}},
        MovingCase{"AgainstATaskbarOnTheLeft",
                   kLeftTaskbarWorkArea,
                   {30, 100, 430, 400},
                   {64, 100, 464, 400}},
        MovingCase{"WiderThanTheWorkAreaHoldsItsLeftEdge",
                   {0, 0, 300, 300},
                   {-50, 10, 350, 110},
                   {0, 10, 400, 110}},
        MovingCase{"TallerThanTheWorkAreaHoldsItsTopEdge",
                   {0, 0, 300, 300},
                   {10, -20, 110, 380},
                   {10, 0, 110, 400}},
        // Only the right edge is out: it is the one held.
        MovingCase{"WiderThanTheWorkAreaFromInsideMeetsTheRightEdge",
                   {0, 0, 300, 300},
                   {50, 10, 450, 110},
                   {-100, 10, 300, 110}}),
    [](const auto& case_info) { return case_info.param.name; });

// Two monitors side by side: the primary on the left with a panel along its top, the second one
// shorter, its top level with the primary's, with a panel along its right edge.
const std::vector<platform::Monitor> kTwoMonitors = {
    {.screen = {0, 0, 1280, 800}, .work_area = {0, 40, 1280, 800}},
    {.screen = {1280, 0, 2560, 600}, .work_area = {1280, 0, 2520, 600}},
};

// The pointer picks the monitor by its screen, and the window is centred in that monitor's work
// area. Right and bottom edges are exclusive, so x = 1279 is still the primary and 1280 the
// second. There the left edge is 1280 + (1240 - 400) / 2 = 1700; on the primary the panel gives a
// top of 40 + (760 - 300) / 2 = 270.
TEST(TranslucentDialog, OpensCentredOnTheMonitorUnderThePointer) {
  struct Case {
    const char* name;
    std::optional<platform::Point> pointer;
    Rect bounds;
  };
  const Case cases[] = {
      {"pointer unknown: the primary", std::nullopt, {440, 270, 840, 570}},
      {"pointer on the primary", platform::Point{1279, 799}, {440, 270, 840, 570}},
      {"pointer on the second", platform::Point{1280, 0}, {1700, 150, 2100, 450}},
      {"pointer below the second: the nearest", platform::Point{2000, 700}, {1700, 150, 2100, 450}},
  };
  const Bitmap picture = SolidBitmap(400, 300, 0x80FF0000);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FakeWindowSystem windows;
    windows.set_monitors(kTwoMonitors);
    windows.set_pointer(test.pointer);
    SkinnedTestWindow dialog(windows, picture);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(windows.made_windows().at(0).bounds, test.bounds);
  }
}

// The monitor under most of the window sets the upper and lower limits, while the seam at 1280
// holds nothing back. A window from 1000 to 1400 has 280 pixels on the primary and 120 on the
// second, so it may reach down to 800 although the second ends at 600. Far off the desktop the
// nearest work area counts: 2520 - 400 = 2120 and 600 - 300 = 300.
TEST(TranslucentDialog, DragCrossesBetweenMonitorsAndStaysOnTheirWorkAreas) {
  struct Case {
    const char* name;
    Rect proposed;
    Rect held;
  };
  const Case cases[] = {
      {"across the seam", {1000, 100, 1400, 400}, {1000, 100, 1400, 400}},
      {"wholly on the second", {1500, 100, 1900, 400}, {1500, 100, 1900, 400}},
      {"past the second's panel", {2300, 100, 2700, 400}, {2120, 100, 2520, 400}},
      {"mostly on the second, below it", {1500, 500, 1900, 800}, {1500, 300, 1900, 600}},
      {"mostly on the primary, into the primary's panel",
       {900, 10, 1300, 310},
       {900, 40, 1300, 340}},
      {"mostly on the primary, past the second's bottom",
       {1000, 500, 1400, 800},
       {1000, 500, 1400, 800}},
      {"past the primary's left edge", {-50, 100, 350, 400}, {0, 100, 400, 400}},
      {"far off the desktop: the nearest monitor", {3000, 900, 3400, 1200}, {2120, 300, 2520, 600}},
  };
  const Bitmap picture = SolidBitmap(400, 300, 0);
  FakeWindowSystem windows;
  windows.set_monitors(kTwoMonitors);
  SkinnedTestWindow dialog(windows, picture);
  ASSERT_TRUE(dialog.Create());
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Rect bounds = test.proposed;
    dialog.Fake().events().OnMoving(bounds);
    EXPECT_EQ(bounds, test.held);
  }
}

// Where a left press starts the system's move: anywhere on the skin but on a control.
TEST(TranslucentDialog, LeftPressOnTheSkinDragsAndOnAControlDoesNot) {
  struct Case {
    const char* name;
    MouseAction action;
    MouseButton button;
    platform::Point at;
    bool disabled;
    // The codes with which the window asked the system to start a move; kHtCaption is the one for
    // a press on a title bar. An empty list means that no move was started.
    std::vector<int> moves;
  };
  const Case cases[] = {
      {"left press on the skin",
       MouseAction::kDown,
       MouseButton::kLeft,
       {5, 5},
       false,
       {platform::kHtCaption}},
      {"left press on a button", MouseAction::kDown, MouseButton::kLeft, {30, 30}, false, {}},
      {"left press on a disabled button",
       MouseAction::kDown,
       MouseButton::kLeft,
       {30, 30},
       true,
       {platform::kHtCaption}},
      {"right press on the skin", MouseAction::kDown, MouseButton::kRight, {5, 5}, false, {}},
      {"double click on the skin",
       MouseAction::kDoubleClick,
       MouseButton::kLeft,
       {5, 5},
       false,
       {}},
      {"move on the skin", MouseAction::kMove, MouseButton::kNone, {5, 5}, false, {}},
  };
  // Each case gets a new window, so the codes and commands recorded for one cannot show up in the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowSystem windows;
    const Bitmap picture = SolidBitmap(100, 100, 0xFF102030);
    SkinnedTestWindow dialog(windows, picture, [&](SkinControls& controls) {
      // A disabled button does not take the press, which then counts as one on the skin: (30, 30)
      // lies inside {20, 20, 60, 40} and still starts a move.
      controls.AddButton(201, {20, 20, 60, 40}).EnableWindow(!c.disabled);
    });
    ASSERT_TRUE(dialog.Create());

    dialog.Fake().Mouse(c.action, c.button, c.at);

    EXPECT_EQ(dialog.Fake().move_or_resize_codes(), c.moves);
    // A press alone is no click, so even the case on the enabled button reports no command.
    EXPECT_TRUE(dialog.commands.empty());
  }
}

}  // namespace
}  // namespace launcher
