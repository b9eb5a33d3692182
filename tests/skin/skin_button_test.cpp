// The skin button on a skinned window, driven by the window's mouse events: its states, the
// faces it draws, its tooltip and its link.
#include "skin/skin_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "skinned_test_window.h"
#include "support/fake/fake_window_system.h"
#include "support/fake/recording_painter.h"

namespace launcher {
namespace {

using platform::Colour;
using platform::MouseAction;
using platform::MouseButton;
using platform::Point;
using platform::Rect;
using platform::SystemColour;
using platform::fake::FakeWindowSystem;
using platform::fake::RecordingPainter;
using testing::SkinnedTestWindow;
using testing::SolidBitmap;

constexpr int kButtonId = 201;
constexpr Rect kButtonRect{10, 10, 60, 30};
// kOn must lie on the button, and kOff beside it but still inside the 200 x 100 window, so that a
// move to kOff reaches the window as an ordinary move.
constexpr Point kOn{20, 20};
constexpr Point kOff{100, 80};
constexpr Point kOutsideTheWindow{-5, -5};

// Each face is one solid colour and the three differ, so the first pixel of a blit is enough to
// tell which face the button chose.
constexpr uint32_t kNormalPixel = 0xFF0000AA;
constexpr uint32_t kDownPixel = 0xFF00AA00;
constexpr uint32_t kOverPixel = 0xFFAA0000;

// One thing the player or the window system does.
struct Step {
  // Play reads action, button and at only when kind is kMouse; the other two kinds fill them with
  // placeholders.
  enum class Kind { kMouse, kFocusLost, kDisable } kind = Kind::kMouse;
  MouseAction action = MouseAction::kMove;
  MouseButton button = MouseButton::kNone;
  Point at;
};

Step Move(Point at) { return {Step::Kind::kMouse, MouseAction::kMove, MouseButton::kNone, at}; }
Step Down(Point at = kOn) {
  return {Step::Kind::kMouse, MouseAction::kDown, MouseButton::kLeft, at};
}
Step Up(Point at = kOn) { return {Step::Kind::kMouse, MouseAction::kUp, MouseButton::kLeft, at}; }
Step DoubleClick(Point at = kOn) {
  return {Step::Kind::kMouse, MouseAction::kDoubleClick, MouseButton::kLeft, at};
}
Step RightDown() { return {Step::Kind::kMouse, MouseAction::kDown, MouseButton::kRight, kOn}; }
Step RightUp() { return {Step::Kind::kMouse, MouseAction::kUp, MouseButton::kRight, kOn}; }
Step Leave() { return {Step::Kind::kMouse, MouseAction::kLeave, MouseButton::kNone, kOff}; }
Step FocusLost() { return {Step::Kind::kFocusLost, MouseAction::kMove, MouseButton::kNone, {}}; }
// The owner disables the button.
Step Disable() { return {Step::Kind::kDisable, MouseAction::kMove, MouseButton::kNone, {}}; }

// A face marked false is handed to ApplySkin as an empty Bitmap. A case names only the face it
// takes away: {.over = false} leaves normal and down true.
struct Faces {
  bool normal = true;
  bool down = true;
  bool over = true;
};

// A 200 x 100 skinned window with one button at kButtonRect.
class SkinButtonTest : public ::testing::Test {
 protected:
  // The button is made by the function passed to the dialog, which runs inside Create, so button_
  // is null until then and a test must call this before Play or Paint. The return type is void
  // because ASSERT_TRUE needs it.
  void MakeWindow(const Faces& faces = {}, SkinDrawMode mode = SkinDrawMode::kStretch) {
    dialog_.emplace(windows_, picture_, [this, faces, mode](SkinControls& controls) {
      button_ = &controls.AddButton(kButtonId, kButtonRect);
      const auto face = [](bool present, uint32_t pixel) {
        return present ? SolidBitmap(kButtonRect.Width(), kButtonRect.Height(), pixel) : Bitmap{};
      };
      button_->ApplySkin(face(faces.normal, kNormalPixel), face(faces.down, kDownPixel),
                         face(faces.over, kOverPixel), mode);
    });
    ASSERT_TRUE(dialog_->Create());
  }

  void Play(const Step& step) {
    switch (step.kind) {
      case Step::Kind::kFocusLost:
        dialog_->Fake().events().OnFocusLost();
        break;
      case Step::Kind::kDisable:
        button_->EnableWindow(false);
        break;
      case Step::Kind::kMouse:
        dialog_->Fake().Mouse(step.action, step.button, step.at);
        break;
    }
  }
  void Play(const std::vector<Step>& steps) {
    for (const Step& step : steps) Play(step);
  }

  // Asks for a repaint of the whole window and returns what was recorded. The window's own picture
  // leaves no blit in the recording, as the draw mode test counts exactly one blit, so the first
  // blit belongs to the button.
  RecordingPainter Paint() const {
    RecordingPainter painter;
    dialog_->Fake().events().OnPaint(painter, {0, 0, 200, 100});
    return painter;
  }

  // The order matters: dialog_ is built from references to windows_ and picture_, and members are
  // destroyed in reverse, so the dialog goes before the two things it was given.
  FakeWindowSystem windows_;
  const Bitmap picture_ = SolidBitmap(200, 100, 0xFF202020);
  std::optional<SkinnedTestWindow> dialog_;
  // Not owned. It is set when the dialog makes its controls and is valid only while that dialog
  // lives.
  CxSkinButton* button_ = nullptr;
};

struct StateCase {
  // Becomes the last part of the test's name, so it has to be unique within its suite and made of
  // letters and digits; GoogleTest rejects spaces and dashes there.
  std::string name;
  std::vector<Step> steps;
  // Whether the button looks pressed, which is not the same as a press being under way: with the
  // left button held and the pointer moved off, pushed is false while captured is still true.
  bool pushed;
  bool hovering;
  bool captured;
  std::vector<int> clicks;
};

// GoogleTest finds this by argument type and prints the name in its messages; without it a struct
// like this is shown as raw bytes.
void PrintTo(const StateCase& test_case, std::ostream* out) { *out << test_case.name; }

class SkinButtonStateTest : public SkinButtonTest,
                            public ::testing::WithParamInterface<StateCase> {};

TEST_P(SkinButtonStateTest, FollowsThePointerAndClicksOnlyOnARelease) {
  const StateCase& test_case = GetParam();
  MakeWindow();

  Play(test_case.steps);

  EXPECT_EQ(button_->IsPushed(), test_case.pushed);
  EXPECT_EQ(button_->IsHovering(), test_case.hovering);
  EXPECT_EQ(dialog_->Fake().captured(), test_case.captured);
  EXPECT_EQ(dialog_->commands, test_case.clicks);
}

const std::vector<int> kOneClick{kButtonId};
const std::vector<int> kNoClick;

// A click needs both a press and a release on the button. In OffAndBackThenReleaseClicks, Down
// pushes and captures, the move to kOff clears the pushed look but keeps the capture, the move
// back pushes again, and Up reports 201 once. A release leaves hovering false until the next move.
// The second press of a double click arrives as kDoubleClick in place of kDown and has to count as
// a press, or the second 201 would be lost.
INSTANTIATE_TEST_SUITE_P(
    SkinButton, SkinButtonStateTest,
    ::testing::Values(
        StateCase{"MoveOverHovers", {Move(kOn)}, false, true, false, kNoClick},
        StateCase{"MoveOffEndsTheHover", {Move(kOn), Move(kOff)}, false, false, false, kNoClick},
        StateCase{
            "LeavingTheWindowEndsTheHover", {Move(kOn), Leave()}, false, false, false, kNoClick},
        StateCase{"PressPushesAndCaptures", {Move(kOn), Down()}, true, false, true, kNoClick},
        StateCase{
            "ReleaseOnTheButtonClicks", {Move(kOn), Down(), Up()}, false, false, false, kOneClick},
        StateCase{
            "MoveOffWhilePressedLooksReleased", {Down(), Move(kOff)}, false, false, true, kNoClick},
        StateCase{"MoveBackWhilePressedLooksPressedAgain",
                  {Down(), Move(kOff), Move(kOn)},
                  true,
                  false,
                  true,
                  kNoClick},
        StateCase{"ReleaseOffTheButtonDoesNotClick",
                  {Down(), Move(kOff), Up(kOff)},
                  false,
                  false,
                  false,
                  kNoClick},
        StateCase{"ReleaseOutsideTheWindowDoesNotClick",
                  {Down(), Up(kOutsideTheWindow)},
                  false,
                  false,
                  false,
                  kNoClick},
        StateCase{"OffAndBackThenReleaseClicks",
                  {Down(), Move(kOff), Move(kOn), Up()},
                  false,
                  false,
                  false,
                  kOneClick},
        StateCase{"DoubleClickIsTwoClicks",
                  {Down(), Up(), DoubleClick(), Up()},
                  false,
                  false,
                  false,
                  std::vector<int>{kButtonId, kButtonId}},
        StateCase{
            "RightButtonDoesNotClick", {RightDown(), RightUp()}, false, false, false, kNoClick},
        StateCase{"LostFocusEndsThePressWithoutAClick",
                  {Down(), FocusLost(), Up()},
                  false,
                  false,
                  false,
                  kNoClick},
        // Disabling a window cancels its capture.
        StateCase{"DisabledWhilePressedDoesNotClick",
                  {Down(), Disable(), Up()},
                  false,
                  false,
                  false,
                  kNoClick},
        StateCase{"PressOnTheSkinReleasedOnTheButtonDoesNotClick",
                  {Down(kOff), Up()},
                  false,
                  false,
                  false,
                  kNoClick},
        StateCase{"MoveAfterAClickHoversAgain",
                  {Down(), Up(), Move(kOn)},
                  false,
                  true,
                  false,
                  kOneClick}),
    [](const auto& case_info) { return case_info.param.name; });

// Each step of the walk changes the button's look, so each must repaint it.
TEST_F(SkinButtonTest, EveryChangeOfLookRepaintsTheButton) {
  struct Look {
    Step step;
    bool pushed;
    bool hovering;
  };
  // Each entry differs from the one before it in at least one flag, starting from an idle button
  // with both false. The third entry has the flags of an idle button though the press is still
  // held, which is why the fourth is pushed and not hovering.
  const std::vector<Look> walk = {{Move(kOn), false, true},   {Down(), true, false},
                                  {Move(kOff), false, false}, {Move(kOn), true, false},
                                  {Up(), false, false},       {Move(kOn), false, true},
                                  {Leave(), false, false}};
  MakeWindow();
  for (size_t index = 0; index < walk.size(); ++index) {
    SCOPED_TRACE(index);
    const Look& look = walk[index];
    // Forgets the repaints of earlier steps, so that only this step can satisfy the check below.
    dialog_->Fake().clear_invalidations();

    Play(look.step);

    EXPECT_EQ(button_->IsPushed(), look.pushed);
    EXPECT_EQ(button_->IsHovering(), look.hovering);
    const std::vector<Rect>& invalidated = dialog_->Fake().invalidations();
    EXPECT_NE(std::find(invalidated.begin(), invalidated.end(), kButtonRect), invalidated.end());
  }
}

// What a face draw leaves in the painter: the face's first pixel, or nothing for a fill.
struct Drawn {
  std::optional<uint32_t> face_pixel;
  std::vector<std::pair<Rect, Colour>> captions;
};

// Reads the pixel at (0, 0) of the first blit, which speaks for the whole face as the faces are
// solid. Captions are kept in drawing order, because an embossed caption is two texts and the
// later one lies on top.
Drawn DrawnBy(const RecordingPainter& painter) {
  Drawn drawn;
  if (!painter.blits.empty()) drawn.face_pixel = painter.blits.front().bitmap->At(0, 0);
  for (const auto& text : painter.texts) drawn.captions.emplace_back(text.rect, text.colour);
  return drawn;
}

struct FaceCase {
  std::string name;
  Faces faces;
  bool enabled;
  std::vector<Step> steps;
  std::optional<uint32_t> face_pixel;  // nothing: the button-face colour fills the button
  std::vector<std::pair<Rect, Colour>> captions;
};

void PrintTo(const FaceCase& test_case, std::ostream* out) { *out << test_case.name; }

class SkinButtonFaceTest : public SkinButtonTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(SkinButtonFaceTest, DrawsTheFaceOfItsState) {
  const FaceCase& test_case = GetParam();
  MakeWindow(test_case.faces);
  button_->SetWindowText("Go");
  // Set before the steps are played, so a disabled case also checks how the button answers the
  // pointer while it is disabled.
  button_->EnableWindow(test_case.enabled);
  Play(test_case.steps);

  const RecordingPainter painter = Paint();

  const Drawn drawn = DrawnBy(painter);
  EXPECT_EQ(drawn.face_pixel, test_case.face_pixel);
  // A face and a fill exclude each other: with a face no fill may be recorded, and without one a
  // single fill must cover exactly the button.
  if (test_case.face_pixel) {
    EXPECT_TRUE(painter.fills.empty());
  } else {
    ASSERT_EQ(painter.fills.size(), 1u);
    EXPECT_EQ(painter.fills[0].rect, kButtonRect);
    EXPECT_EQ(painter.fills[0].colour, FakeWindowSystem::SystemColourOf(SystemColour::kButtonFace));
  }
  EXPECT_EQ(drawn.captions, test_case.captions);
  for (const auto& text : painter.texts) {
    EXPECT_EQ(text.text, "Go");
    EXPECT_EQ(text.font, platform::FontKind::kMenu);
    EXPECT_EQ(text.align, platform::TextAlign::kCentre);
  }
}

const Colour kButtonText = FakeWindowSystem::SystemColourOf(SystemColour::kButtonText);
// The caption's rectangle: the button narrowed by 2 pixels on the left and on the right.
constexpr Rect kCaption{12, 10, 58, 30};
const std::vector<std::pair<Rect, Colour>> kPlainCaption{{kCaption, kButtonText}};
// The pressed caption moves one pixel right and down, from {12, 10, 58, 30} to {13, 11, 59, 31}.
const std::vector<std::pair<Rect, Colour>> kPressedCaption{{kCaption.Offset(1, 1), kButtonText}};
// Two passes in this order: the highlight colour at {12, 10, 58, 30}, then the gray text over it
// at {11, 9, 57, 29}. The highlight stays visible as an edge to the lower right; drawn the other
// way round it would cover parts of the gray.
const std::vector<std::pair<Rect, Colour>> kEmbossedCaption{
    {kCaption, FakeWindowSystem::SystemColourOf(SystemColour::kButtonHighlight)},
    {kCaption.Offset(-1, -1), FakeWindowSystem::SystemColourOf(SystemColour::kGrayText)}};

// Without a normal face the button is filled, even when it is hovered and has an over face. A
// missing over face falls back to the normal one, but a missing down face does not: the button is
// filled although a normal face exists. The first disabled case moves the pointer onto the button
// and still expects the normal face, so being disabled outranks hovering.
INSTANTIATE_TEST_SUITE_P(
    SkinButton, SkinButtonFaceTest,
    ::testing::Values(
        FaceCase{"IdleShowsTheNormalFace", {}, true, {}, kNormalPixel, kPlainCaption},
        FaceCase{"HoverShowsTheOverFace", {}, true, {Move(kOn)}, kOverPixel, kPlainCaption},
        FaceCase{"HoverWithoutAnOverFaceShowsTheNormalFace",
                 {.over = false},
                 true,
                 {Move(kOn)},
                 kNormalPixel,
                 kPlainCaption},
        FaceCase{"HoverWithoutANormalFaceFills",
                 {.normal = false},
                 true,
                 {Move(kOn)},
                 std::nullopt,
                 kPlainCaption},
        FaceCase{"PressedShowsTheDownFaceAndMovesTheCaption",
                 {},
                 true,
                 {Move(kOn), Down()},
                 kDownPixel,
                 kPressedCaption},
        FaceCase{"PressedWithoutADownFaceFills",
                 {.down = false},
                 true,
                 {Down()},
                 std::nullopt,
                 kPressedCaption},
        FaceCase{"PressedAndMovedOffShowsTheNormalFace",
                 {},
                 true,
                 {Down(), Move(kOff)},
                 kNormalPixel,
                 kPlainCaption},
        FaceCase{"DisabledShowsTheNormalFaceWithAnEmbossedCaption",
                 {},
                 false,
                 {Move(kOn)},
                 kNormalPixel,
                 kEmbossedCaption},
        FaceCase{"DisabledWithoutANormalFaceFills",
                 {.normal = false},
                 false,
                 {},
                 std::nullopt,
                 kEmbossedCaption}),
    [](const auto& case_info) { return case_info.param.name; });

TEST_F(SkinButtonTest, CaptionColourIsTheSystemsUntilSet) {
  MakeWindow();
  button_->SetWindowText("Go");
  const Colour red = platform::MakeColour(255, 0, 0);

  // SetCaptionColour returns the colour it replaces, so this one line both sets red and proves
  // that the system's button text colour was in force until now.
  EXPECT_EQ(button_->SetCaptionColour(red), kButtonText);

  const RecordingPainter painter = Paint();
  ASSERT_EQ(painter.texts.size(), 1u);
  EXPECT_EQ(painter.texts[0].colour, red);
}

TEST_F(SkinButtonTest, WithoutACaptionNoTextIsDrawn) {
  MakeWindow();
  EXPECT_TRUE(Paint().texts.empty());
}

struct DrawModeCase {
  std::string name;
  SkinDrawMode mode;
  platform::Size face;
  // The source is in the face's own pixels and the target in window coordinates, which is why the
  // targets start at 10, 10.
  Rect source;
  Rect target;
};

void PrintTo(const DrawModeCase& test_case, std::ostream* out) { *out << test_case.name; }

class SkinButtonDrawModeTest : public SkinButtonTest,
                               public ::testing::WithParamInterface<DrawModeCase> {};

TEST_P(SkinButtonDrawModeTest, PlacesTheFaceAsItsModeSays) {
  const DrawModeCase& test_case = GetParam();
  // Builds the dialog itself because MakeWindow makes faces of the button's size only, and here
  // the face size varies. Capturing by reference is enough, as the function runs during the Create
  // below. button_ stays null in this test.
  dialog_.emplace(windows_, picture_, [&](SkinControls& controls) {
    const platform::Size size = test_case.face;
    controls.AddButton(kButtonId, kButtonRect)
        .ApplySkin(SolidBitmap(size.width, size.height, kNormalPixel), {}, {}, test_case.mode);
  });
  ASSERT_TRUE(dialog_->Create());

  const RecordingPainter painter = Paint();

  ASSERT_EQ(painter.blits.size(), 1u);
  EXPECT_EQ(painter.blits[0].source, test_case.source);
  EXPECT_EQ(painter.blits[0].target, test_case.target);
  // Outside a smaller face the button paints nothing.
  EXPECT_TRUE(painter.fills.empty());
}

// kCopy takes the smaller of face and button on each axis separately and does not scale: a 90 x 8
// face on the 50 x 20 button gives the source {0, 0, 50, 8} and the target {10, 10, 60, 18}.
// kStretch uses the whole face as source and the whole button as target, whichever is larger.
INSTANTIATE_TEST_SUITE_P(SkinButton, SkinButtonDrawModeTest,
                         ::testing::Values(DrawModeCase{"CopySmallerFaceFromTheCorner",
                                                        SkinDrawMode::kCopy,
                                                        {20, 5},
                                                        {0, 0, 20, 5},
                                                        {10, 10, 30, 15}},
                                           DrawModeCase{"CopyLargerFaceClippedToTheButton",
                                                        SkinDrawMode::kCopy,
                                                        {80, 40},
                                                        {0, 0, 50, 20},
                                                        kButtonRect},
                                           DrawModeCase{"CopyWideButShortFace",
                                                        SkinDrawMode::kCopy,
                                                        {90, 8},
                                                        {0, 0, 50, 8},
                                                        {10, 10, 60, 18}},
                                           DrawModeCase{"StretchSmallerFaceOverTheButton",
                                                        SkinDrawMode::kStretch,
                                                        {20, 5},
                                                        {0, 0, 20, 5},
                                                        kButtonRect},
                                           DrawModeCase{"StretchLargerFaceOntoTheButton",
                                                        SkinDrawMode::kStretch,
                                                        {80, 40},
                                                        {0, 0, 80, 40},
                                                        kButtonRect}),
                         [](const auto& case_info) { return case_info.param.name; });

TEST_F(SkinButtonTest, TooltipCoversTheButtonAndFollowsItsText) {
  MakeWindow();
  // Taken once and read again after each SetTipText, so it relies on referring to the fake's own
  // collection; a copy would keep showing the first state.
  const auto& tooltips = dialog_->Fake().tooltips();

  button_->SetTipText("Home");
  ASSERT_EQ(tooltips.size(), 1u);
  EXPECT_EQ(tooltips.begin()->second.rect, kButtonRect);
  EXPECT_EQ(tooltips.begin()->second.text, "Home");

  button_->SetTipText("Home page");
  ASSERT_EQ(tooltips.size(), 1u);
  EXPECT_EQ(tooltips.begin()->second.text, "Home page");

  button_->SetTipText("");
  EXPECT_TRUE(tooltips.empty());
}

// Buttons of one kind share their control ID (two link buttons of the same type); each keeps
// its own tooltip.
TEST_F(SkinButtonTest, ButtonsWithOneControlIdKeepTheirOwnTooltips) {
  // Both buttons use ID 201, so if tooltips were stored under the control ID the two would collide
  // and one text would be lost.
  dialog_.emplace(windows_, picture_, [](SkinControls& controls) {
    controls.AddButton(kButtonId, {0, 0, 10, 10}).SetTipText("Forum");
    controls.AddButton(kButtonId, {20, 0, 30, 10}).SetTipText("Home");
  });
  ASSERT_TRUE(dialog_->Create());

  std::vector<std::pair<Rect, std::string>> tips;
  for (const auto& [id, tip] : dialog_->Fake().tooltips()) tips.emplace_back(tip.rect, tip.text);
  EXPECT_EQ(tips, (std::vector<std::pair<Rect, std::string>>{{{0, 0, 10, 10}, "Forum"},
                                                             {{20, 0, 30, 10}, "Home"}}));
}

struct LinkCase {
  std::string link;
  std::vector<std::string> opened;
};

// The quotes make the empty link and the one with a leading space readable in the test output.
void PrintTo(const LinkCase& test_case, std::ostream* out) { *out << '"' << test_case.link << '"'; }

class SkinButtonLinkTest : public SkinButtonTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SkinButtonLinkTest, ClickOpensOnlyAWebAddressAndAlwaysTellsTheOwner) {
  const LinkCase& test_case = GetParam();
  MakeWindow();
  button_->SetLinkAddress(test_case.link);

  Play({Down(), Up()});

  EXPECT_EQ(windows_.opened_addresses(), test_case.opened);
  // Expected for each row, opened or not: opening the link comes on top of the command to the
  // owner and does not replace it.
  EXPECT_EQ(dialog_->commands, kOneClick);
}

using Opened = std::vector<std::string>;

// Only http and https pass, in capitals too, and they need two slashes with something after them:
// a single slash, a bare scheme, a leading space, a relative path or another scheme opens nothing.
// The address is handed on as written except that semicolons become ampersands, so ?a=1;b=2;c=3 is
// opened as ?a=1&b=2&c=3. Links hold characters that test names may not, so these cases go by
// number.
INSTANTIATE_TEST_SUITE_P(
    SkinButton, SkinButtonLinkTest,
    ::testing::Values(LinkCase{"http://portal.test/news", Opened{"http://portal.test/news"}},
                      LinkCase{"http://portal.test/pay?a=1;b=2;c=3",
                               Opened{"http://portal.test/pay?a=1&b=2&c=3"}},
                      LinkCase{"https://portal.test:8443/", Opened{"https://portal.test:8443/"}},
                      LinkCase{"HTTP://PORTAL.TEST/", Opened{"HTTP://PORTAL.TEST/"}},
                      LinkCase{"", Opened{}}, LinkCase{"_blank", Opened{}},
                      LinkCase{"file:///etc/passwd", Opened{}}, LinkCase{"news.html", Opened{}},
                      LinkCase{"/usr/bin/xterm", Opened{}}, LinkCase{"//portal.test/", Opened{}},
                      LinkCase{"javascript:alert(1)", Opened{}},
                      LinkCase{"mailto:gm@portal.test", Opened{}}, LinkCase{"http://", Opened{}},
                      LinkCase{"http:/portal.test", Opened{}},
                      LinkCase{" http://portal.test/", Opened{}}));

}  // namespace
}  // namespace launcher
