// The system controls the core lays over a window, and the panel that holds some of them, on
// real windows under Wine. One window serves every case: a shown window costs seconds.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "key_combination.h"
#include "win32/web_browser_host.h"
#include "win32/wide_text.h"
#include "win32/win32_controls.h"
#include "win32/win32_window.h"
#include "win32/win32_window_system.h"
#include "win32_test_support.h"
#include "window_test_input.h"

namespace launcher::platform::win32_backend {
namespace {

using launcher::testing::PlacedIn;
using launcher::testing::PressKeyCombination;
using launcher::testing::PumpUntil;
using launcher::testing::SendPointer;

// Returns false for every key, so keys stay recorded here and still go on to the focused control.
// SetUp empties keys before each test but leaves close_requests alone, so that count runs over the
// whole suite.
class QuietWindow final : public WindowEvents {
 public:
  void OnPaint(Painter&, const Rect&) override {}
  void OnMouse(const MouseEvent&) override {}
  bool OnKeyDown(const KeyEvent& event) override {
    keys.push_back(event.virtual_key);
    return false;
  }
  void OnCloseRequested() override { ++close_requests; }

  std::vector<int> keys;
  int close_requests = 0;
};

// Keeps ids in order of arrival, one entry per report, so that comparing the whole vector also
// catches a command told twice.
class CommandLog final : public ControlEvents {
 public:
  void OnControlCommand(int control_id) override { ids.push_back(control_id); }
  std::vector<int> ids;
};

constexpr Rect kWindowBounds = {100, 100, 500, 400};
// In the window's client coordinates: 340 wide and 80 high. The bounds of the controls inside are
// counted from this corner.
constexpr Rect kPanelBounds = {20, 40, 360, 120};
// The backgrounds and the frame all differ, so one pixel is enough to tell who painted it.
constexpr Colour kPanelBackground = RGB(0, 64, 0);
constexpr Colour kFrame = RGB(200, 0, 0);
constexpr ControlColours kCaption = {.text = RGB(212, 165, 95), .background = RGB(0, 0, 128)};
constexpr ControlColours kList = {.text = RGB(0, 0, 0), .background = RGB(255, 255, 255)};
constexpr ControlColours kAction = {.text = RGB(255, 225, 170), .background = RGB(0, 0, 0)};

// Scene::Get takes the first match, so each id must be unique in the layout.
enum : int {
  kCaptionId = 1032,
  kComboId = 1035,
  kFacedButtonId = 1036,
  kLogoutId = 1037,
  kNameId = 1038,
  kPlainButtonId = 1039,
  kCheckBoxId = 197,
};

// The vector must hold width times height pixels: 8 * 8 = 64.
Bitmap Solid(uint32_t argb) { return {8, 8, true, std::vector<uint32_t>(64, argb)}; }

// in_panel picks the parent that creates the control, and so also the origin its bounds are
// measured from.
struct Made {
  ControlSpec spec;
  bool in_panel;
};

ControlSpec Spec(ControlKind kind, int id, const Rect& bounds, const char* text,
                 const ControlColours& colours) {
  ControlSpec spec;
  spec.kind = kind;
  spec.id = id;
  spec.bounds = bounds;
  spec.text = text;
  spec.colours = colours;
  return spec;
}

std::vector<Made> Layout() {
  ControlSpec logout = Spec(ControlKind::kStatic, kLogoutId, {210, 8, 260, 22}, "[注销]", kAction);
  // Makes this the one static that reports clicks; the caption, left without it, is the silent
  // counterpart in the click test.
  logout.notify = true;
  ControlSpec name = Spec(ControlKind::kStatic, kNameId, {270, 8, 330, 22}, "区服名称", kCaption);
  name.align = TextAlign::kCentre;
  ControlSpec faced =
      Spec(ControlKind::kPushButton, kFacedButtonId, {170, 30, 230, 50}, "换 服", kAction);
  // In order: normal, pressed, mouse over. With one plain colour each, a single pixel names the
  // state the button is drawn in.
  faced.faces = {Solid(0xFFFF0000), Solid(0xFF00FF00), Solid(0xFF0000FF)};
  return {
      {Spec(ControlKind::kStatic, kCaptionId, {8, 8, 200, 22}, "您当前所在的区服 :", kCaption),
       true},
      {logout, true},
      {name, true},
      {Spec(ControlKind::kComboBox, kComboId, {8, 30, 160, 200}, "", kList), true},
      {faced, true},
      {Spec(ControlKind::kPushButton, kPlainButtonId, {240, 30, 300, 50}, "plain", kAction), true},
      {Spec(ControlKind::kCheckBox, kCheckBoxId, {10, 10, 24, 24}, "", {}), false},
  };
}

// The window, its panel and the controls of both, for the whole suite.
struct Scene {
  // Members are destroyed in reverse order: controls first, then the panel, the window, the two
  // event sinks they report to, and the window system last. Keep this order when adding members.
  Win32WindowSystem system;
  QuietWindow window_events;
  CommandLog commands;
  std::unique_ptr<Window> window;
  std::unique_ptr<Panel> panel;
  std::vector<Made> layout = Layout();
  std::vector<std::unique_ptr<Control>> controls;

  // Leaves early when the window or the panel cannot be made. The panel is then null, which SetUp
  // turns into a failure of each test.
  Scene() {
    window = system.MakeWindow({.kind = WindowKind::kPainted,
                                .role = "test",
                                .title = "controls",
                                .bounds = kWindowBounds},
                               window_events);
    if (!window) return;
    panel = window->CreatePanel({.bounds = kPanelBounds,
                                 .background = kPanelBackground,
                                 .frame = kFrame,
                                 .frame_width = 2});
    if (!panel) return;
    // A control that could not be made is still pushed as null, so that controls[i] keeps matching
    // layout[i]. SetUp checks for the nulls.
    for (const Made& made : layout) {
      controls.push_back(made.in_panel ? panel->CreateControl(made.spec, commands)
                                       : window->CreateControl(made.spec, commands));
    }
    window->Show(kSwShow);
    panel->Show(true);
    SetForegroundWindow(hwnd());
    // The condition is never true, so this pumps messages for the full time and lets showing,
    // activation and first painting settle.
    PumpUntil([] { return false; }, 300);
  }

  HWND hwnd() const { return static_cast<Win32Window*>(window.get())->hwnd(); }
  HWND panel_hwnd() const { return static_cast<Win32Panel*>(panel.get())->hwnd(); }

  // An unknown id is recorded as a failure and answered with the first control, because a
  // reference has to refer to something. This needs a filled list, which SetUp has made sure of.
  Control& Get(int id) {
    for (size_t i = 0; i < layout.size(); ++i) {
      if (layout[i].spec.id == id) return *controls[i];
    }
    ADD_FAILURE() << "no control " << id;
    return *controls.front();
  }
  HWND HwndOf(int id) { return static_cast<Win32Control&>(Get(id)).hwnd(); }

  // The combo box's field and list.
  COMBOBOXINFO ComboParts() {
    COMBOBOXINFO parts = {};
    // GetComboBoxInfo fails unless the structure's size is filled in beforehand.
    parts.cbSize = sizeof(parts);
    EXPECT_TRUE(GetComboBoxInfo(HwndOf(kComboId), &parts));
    return parts;
  }

  // The middle of a control, on the screen.
  POINT ScreenCentre(int id) {
    RECT rect = {};
    GetWindowRect(HwndOf(id), &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
};

// All tests share one Scene, and only the two logs are emptied between them. Whatever else a test
// changes, such as texts, panel bounds or combo box items, is what the next one finds, so tests
// put back what others rely on.
class Win32Controls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { scene_ = new Scene(); }
  static void TearDownTestSuite() {
    delete scene_;
    scene_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use the panel
    // and controls without checking them again.
    ASSERT_NE(scene_->panel, nullptr);
    for (const auto& control : scene_->controls) ASSERT_NE(control, nullptr);
    scene_->commands.ids.clear();
    scene_->window_events.keys.clear();
  }

  static Scene& scene() { return *scene_; }

  static inline Scene* scene_ = nullptr;
};

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  return name;
}

// A control without a font of its own answers WM_GETFONT with null. GetObjectW then fills in
// nothing, and the zeroed face returned here does not match the expected one.
LOGFONTW FaceOf(HGDIOBJ font) {
  LOGFONTW face = {};
  GetObjectW(font, sizeof(face), &face);
  return face;
}

TEST_F(Win32Controls, EachKindIsASystemControlWithItsStylesAtItsPlaceWithItsText) {
  // The type in the low style bits is a number, not a set of flags, so it is compared under a
  // mask. CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is 3: testing the bit alone would accept both.
  // SS_LEFT and BS_PUSHBUTTON are 0 and could not be tested as bits at all.
  struct Case {
    int id;
    const wchar_t* class_name;
    LONG_PTR type_mask;
    LONG_PTR type;
    LONG_PTR more_styles;  // each must be set
    std::string text;
  };
  // The system hands the scroll bar on to the list, which shows it only when it needs it.
  const LONG_PTR combo_styles = CBS_SORT | CBS_NOINTEGRALHEIGHT | WS_TABSTOP | WS_CLIPSIBLINGS;
  const Case cases[] = {
      {kCaptionId, L"Static", SS_TYPEMASK, SS_LEFT, WS_GROUP, "您当前所在的区服 :"},
      {kLogoutId, L"Static", SS_TYPEMASK, SS_LEFT, SS_NOTIFY | WS_GROUP, "[注销]"},
      {kNameId, L"Static", SS_TYPEMASK, SS_CENTER, WS_GROUP, "区服名称"},
      {kComboId, L"ComboBox", 0x3, CBS_DROPDOWN, combo_styles, ""},
      {kFacedButtonId, L"Button", BS_TYPEMASK, BS_OWNERDRAW, WS_TABSTOP, "换 服"},
      {kPlainButtonId, L"Button", BS_TYPEMASK, BS_PUSHBUTTON, WS_TABSTOP, "plain"},
      {kCheckBoxId, L"Button", BS_TYPEMASK, BS_AUTOCHECKBOX, 0, ""},
  };
  const LOGFONTW gui_face = FaceOf(GetStockObject(DEFAULT_GUI_FONT));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.id);
    const HWND control = scene().HwndOf(test.id);
    const Made* made = nullptr;
    for (const Made& item : scene().layout) {
      if (item.spec.id == test.id) made = &item;
    }
    ASSERT_NE(made, nullptr);
    const HWND parent = made->in_panel ? scene().panel_hwnd() : scene().hwnd();
    EXPECT_EQ(GetParent(control), parent);
    // Window class names ignore case, so the comparison does too.
    EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), test.class_name), 0);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    EXPECT_EQ(style & test.type_mask, test.type);
    EXPECT_EQ(style & test.more_styles, test.more_styles);
    EXPECT_NE(style & WS_CHILD, 0);
    EXPECT_EQ(GetDlgCtrlID(control), test.id);
    // IsWindowVisible also needs every ancestor to be visible, so for the controls in the panel
    // this shows that the panel is up as well.
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_TRUE(scene().Get(test.id).IsVisible());
    EXPECT_EQ(scene().Get(test.id).GetText(), test.text);
    // The system controls' face, made for the window's DPI: this display's.
    const LOGFONTW face =
        FaceOf(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    EXPECT_EQ(face.lfHeight, gui_face.lfHeight);
    EXPECT_STREQ(face.lfFaceName, gui_face.lfFaceName);
    const Rect placed = PlacedIn(control, parent);
    const Rect& wanted = made->spec.bounds;
    // A combo box's window is its field; the list below it drops down to the rest.
    if (test.id == kComboId) {
      EXPECT_EQ(placed.left, wanted.left);
      EXPECT_EQ(placed.top, wanted.top);
      EXPECT_EQ(placed.Width(), wanted.Width());
      // The wanted height is 170, from 30 to 200, and includes the dropped list; the closed field
      // is much lower.
      EXPECT_LT(placed.Height(), wanted.Height());
    } else {
      EXPECT_EQ(placed, wanted);
    }
  }
  // The panel is above the window's other children, and clips and is clipped by them.
  const HWND panel = scene().panel_hwnd();
  EXPECT_EQ(PlacedIn(panel, scene().hwnd()), kPanelBounds);
  const LONG_PTR panel_styles = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  EXPECT_EQ(GetWindowLongPtrW(panel, GWL_STYLE) & panel_styles, panel_styles);
  // GW_CHILD gives the child at the top of the Z order.
  EXPECT_EQ(GetWindow(scene().hwnd(), GW_CHILD), panel);
}

TEST_F(Win32Controls, TextsCanBeReplaced) {
  Control& name = scene().Get(kNameId);
  name.SetText("新区");
  EXPECT_EQ(name.GetText(), "新区");
  // Puts back the text the layout gave it, since the control is shared by the suite.
  name.SetText("区服名称");
  EXPECT_TRUE(scene().commands.ids.empty());
}

// Needs the combo box still empty and without a choice, so it has to run before the key test
// below, which adds items of its own.
TEST_F(Win32Controls, ComboBoxSortsItsItemsAndTellsTheChosenOne) {
  Control& combo = scene().Get(kComboId);
  EXPECT_EQ(combo.GetSelection(), -1);
  // index is the place at the moment of adding, not the final one. "a-server" goes in at 0 and
  // moves "b-server" to 1; "B-upper" goes in at 2 and moves "c-server" to 3. The list ends as
  // a-server, b-server, B-upper, c-server, which is why item 1 is "b-server" further down.
  struct Case {
    const char* text;
    int index;
  };
  // The system's order ignores case: "B-upper" goes after "b-server", not first.
  for (const Case& test :
       {Case{"b-server", 0}, Case{"a-server", 0}, Case{"c-server", 2}, Case{"B-upper", 2}}) {
    SCOPED_TRACE(test.text);
    const int index = combo.AddItem(test.text);
    EXPECT_EQ(index, test.index);
    // CB_GETLBTEXT is not told the size of the buffer, so it must be longer than any text added
    // here.
    wchar_t text[32] = {};
    SendMessageW(scene().HwndOf(kComboId), CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(Narrow(text), test.text);
  }
  EXPECT_EQ(SendMessageW(scene().HwndOf(kComboId), CB_GETCOUNT, 0, 0), 4);
  // CB_SETCURSEL sends the parent no selection change, unlike a choice made by hand.
  SendMessageW(scene().HwndOf(kComboId), CB_SETCURSEL, 1, 0);
  EXPECT_EQ(combo.GetSelection(), 1);
  EXPECT_EQ(combo.GetText(), "b-server");
  // Only the player's choices are told.
  EXPECT_TRUE(scene().commands.ids.empty());
  SendMessageW(scene().HwndOf(kComboId), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(combo.GetSelection(), -1);
  // Other kinds have no items.
  EXPECT_EQ(scene().Get(kNameId).AddItem("x"), -1);
  EXPECT_EQ(scene().Get(kNameId).GetSelection(), -1);
}

TEST_F(Win32Controls, ClicksOnButtonsAndANotifyingStaticReportTheirIds) {
  Control& check_box = scene().Get(kCheckBoxId);
  check_box.SetChecked(false);
  struct Case {
    int id;
    bool reported;
  };
  // The check box comes first and last, so that it is seen both switching on and switching off
  // again.
  const Case cases[] = {{kCheckBoxId, true}, {kFacedButtonId, true}, {kPlainButtonId, true},
                        {kLogoutId, true},   {kCaptionId, false},    {kCheckBoxId, true}};
  bool checked = false;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.id);
    scene().commands.ids.clear();
    // Puts the focus on the window before each click, so that the check after a check box click
    // can tell whether the click took it away.
    SetFocus(scene().hwnd());
    const POINT at = scene().ScreenCentre(test.id);
    // Moves the pointer there first, so that the press and the release both land on the control.
    SendPointer(at, 0);
    SendPointer(at, MOUSEEVENTF_LEFTDOWN);
    SendPointer(at, MOUSEEVENTF_LEFTUP);
    // A report ends the wait early. For the caption none is expected, so the whole shorter time
    // has to pass before silence counts as the result.
    PumpUntil([&] { return !scene().commands.ids.empty(); }, test.reported ? 3000 : 300);
    EXPECT_EQ(scene().commands.ids, test.reported ? std::vector<int>{test.id} : std::vector<int>{});
    if (test.id == kCheckBoxId) {
      checked = !checked;
      EXPECT_EQ(check_box.IsChecked(), checked);
      // The click leaves the keyboard focus where it was.
      EXPECT_EQ(GetFocus(), scene().hwnd());
    }
  }
  // Set by the core, it tells nobody.
  scene().commands.ids.clear();
  check_box.SetChecked(true);
  EXPECT_TRUE(check_box.IsChecked());
  EXPECT_TRUE(scene().commands.ids.empty());
  // Takes the pointer off the controls, so that no button is left in its mouse-over state for the
  // painting test.
  SendPointer({0, 0}, 0);
}

TEST_F(Win32Controls, PanelShowsHidesAndMovesWithItsControls) {
  Panel& panel = *scene().panel;
  const HWND button = scene().HwndOf(kFacedButtonId);
  // The same size, 15 to the right and 25 down: {35, 65, 375, 145}.
  const Rect moved = {kPanelBounds.left + 15, kPanelBounds.top + 25, kPanelBounds.right + 15,
                      kPanelBounds.bottom + 25};
  panel.SetBounds(moved);
  EXPECT_EQ(PlacedIn(scene().panel_hwnd(), scene().hwnd()), moved);
  // The button keeps its place in the panel, so in the window it is now at {205, 95, 265, 115}: 35
  // + 170 across and 65 + 30 down.
  EXPECT_EQ(PlacedIn(button, scene().hwnd()),
            (Rect{moved.left + 170, moved.top + 30, moved.left + 230, moved.top + 50}));

  panel.Show(false);
  EXPECT_FALSE(panel.IsVisible());
  EXPECT_FALSE(IsWindowVisible(button));
  // The control itself is still shown: it comes back with the panel.
  EXPECT_TRUE(scene().Get(kFacedButtonId).IsVisible());
  panel.Show(true);
  EXPECT_TRUE(panel.IsVisible());
  EXPECT_TRUE(IsWindowVisible(button));

  // Later tests send the pointer to controls and expect the panel at its first place.
  panel.SetBounds(kPanelBounds);
  EXPECT_EQ(PlacedIn(scene().panel_hwnd(), scene().hwnd()), kPanelBounds);

  Control& name = scene().Get(kNameId);
  name.Show(false);
  EXPECT_FALSE(name.IsVisible());
  name.Show(true);
  EXPECT_TRUE(name.IsVisible());
}

class QuietPage final : public WebViewEvents {
 public:
  bool OnBeforeNavigate(const std::string&, bool) override { return false; }
  void OnDocumentComplete(const std::string&, bool) override {}
};

TEST_F(Win32Controls, PanelShownComesAboveAPageMadeAfterIt) {
  // Declared before the view, so that it outlives the view that reports to it.
  QuietPage page;
  const std::unique_ptr<WebView> view =
      scene().window->CreateWebView({.bounds = {0, 30, 400, 300}}, page);
  ASSERT_NE(view, nullptr);
  const HWND page_window = static_cast<WebBrowserHost*>(view.get())->window();
  // The panel is already visible; showing it again must still bring it to the top of the window's
  // children.
  scene().panel->Show(true);
  EXPECT_EQ(GetWindow(scene().hwnd(), GW_CHILD), scene().panel_hwnd());
  // Without this style the page would draw over the part of the panel that covers it.
  EXPECT_NE(GetWindowLongPtrW(page_window, GWL_STYLE) & WS_CLIPSIBLINGS, 0);
}

// What a control's parent answers when the control asks for its colours, on a memory DC.
TEST_F(Win32Controls, ColourQuestionsAreAnsweredWithTheControlsColours) {
  // The field and the list are windows of the combo box, not children of the panel. The panel is
  // asked with their handles and must still find the combo box's colours.
  const COMBOBOXINFO combo = scene().ComboParts();
  struct Case {
    const char* name;
    UINT message;
    HWND asking;
    ControlColours colours;
  };
  const Case cases[] = {
      {"caption", WM_CTLCOLORSTATIC, scene().HwndOf(kCaptionId), kCaption},
      {"log-out", WM_CTLCOLORSTATIC, scene().HwndOf(kLogoutId), kAction},
      {"combo box field", WM_CTLCOLOREDIT, combo.hwndItem, kList},
      {"combo box list", WM_CTLCOLORLISTBOX, combo.hwndList, kList},
      {"plain button", WM_CTLCOLORBTN, scene().HwndOf(kPlainButtonId), kAction},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A new DC starts with an opaque background mode, so the transparent mode found below was set
    // while answering.
    HDC dc = CreateCompatibleDC(nullptr);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(scene().panel_hwnd(), test.message, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(test.asking)));
    LOGBRUSH drawn = {};
    // Also fails for a null brush, for which GetObjectW returns 0.
    ASSERT_EQ(GetObjectW(brush, sizeof(drawn), &drawn), static_cast<int>(sizeof(drawn)));
    EXPECT_EQ(drawn.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(drawn.lbColor, test.colours.background);
    EXPECT_EQ(GetTextColor(dc), test.colours.text);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // Asked again, the same brush.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessageW(scene().panel_hwnd(), test.message,
                                                    reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(test.asking))),
              brush);
    DeleteDC(dc);
  }
}

// Reads what is on the window, in its client coordinates. GetPixel gives CLR_INVALID for a point
// that is clipped away, which equals none of the colours expected here.
COLORREF PixelOf(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  const COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return pixel;
}

TEST_F(Win32Controls, PanelPaintsItsFrameAndBackgroundAndItsControlsTheirs) {
  const HWND panel = scene().panel_hwnd();
  // RDW_UPDATENOW paints before the call returns, so the pixels can be read without pumping
  // messages; RDW_ALLCHILDREN takes the controls along.
  RedrawWindow(panel, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  struct Case {
    const char* name;
    HWND hwnd;
    POINT at;
    COLORREF colour;
  };
  // The frame is 2 wide, so x = 1 is its last column and x = 2 the first of the background. At y =
  // 60 the point lies below every control, as the lowest button ends at 50. The caption is 192
  // wide, so x = 190 is almost at its right end.
  const Case cases[] = {
      {"frame", panel, {0, 0}, kFrame},
      {"frame's inner edge", panel, {1, 40}, kFrame},
      {"background", panel, {2, 60}, kPanelBackground},
      {"caption's background past its text",
       scene().HwndOf(kCaptionId),
       {190, 7},
       kCaption.background},
      {"button's normal face", scene().HwndOf(kFacedButtonId), {1, 1}, RGB(255, 0, 0)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(PixelOf(test.hwnd, test.at.x, test.at.y), test.colour);
  }
}

TEST_F(Win32Controls, SkinnedButtonShowsTheFaceOfItsState) {
  const HWND button = scene().HwndOf(kFacedButtonId);
  const POINT over = scene().ScreenCentre(kFacedButtonId);
  // 200 below the button's centre is well outside the panel, which is only 80 high.
  const POINT away = {over.x, over.y + 200};
  struct Case {
    const char* name;
    POINT at;
    DWORD buttons;
    COLORREF face;
  };
  // The steps build on each other and must stay in this order: the release needs the press before
  // it, and the button must end up with the pointer away.
  const Case cases[] = {
      {"away", away, 0, RGB(255, 0, 0)},
      {"mouse over", over, 0, RGB(0, 0, 255)},
      {"pressed", over, MOUSEEVENTF_LEFTDOWN, RGB(0, 255, 0)},
      {"released over it", over, MOUSEEVENTF_LEFTUP, RGB(0, 0, 255)},
      {"away again", away, 0, RGB(255, 0, 0)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SendPointer(test.at, test.buttons);
    // The repaint comes through the message loop, so the colour is polled for; the check after it
    // reports the colour found if time runs out.
    PumpUntil([&] { return PixelOf(button, 1, 1) == test.face; }, 2000);
    EXPECT_EQ(PixelOf(button, 1, 1), test.face);
  }
  // The press and the release over the button make one click, and hovering reports nothing.
  EXPECT_EQ(scene().commands.ids, std::vector<int>{kFacedButtonId});
}

TEST_F(Win32Controls, KeysTypedInTheComboBoxGoToItAndNeitherHideNorCloseAnything) {
  Control& combo = scene().Get(kComboId);
  // Two items give the first one a successor for the Down key, even when this test runs alone.
  for (const char* server : {"x-server", "y-server"}) combo.AddItem(server);
  SendMessageW(scene().HwndOf(kComboId), CB_SETCURSEL, 0, 0);
  const COMBOBOXINFO parts = scene().ComboParts();
  SetForegroundWindow(scene().hwnd());
  SetFocus(parts.hwndItem);
  // Without the focus in the field the keys would go elsewhere and the rest would prove nothing.
  ASSERT_EQ(GetFocus(), parts.hwndItem);
  for (const WORD key : {WORD{VK_DOWN}, WORD{VK_RETURN}, WORD{VK_ESCAPE}}) {
    ASSERT_TRUE(PressKeyCombination({key}));
  }
  // The loop has to be ended from inside, as none of the keys may close the window. The timer is
  // therefore started before RunModal, which holds the test until then.
  scene().system.StartTimer(400, [&] { scene().system.EndModal(*scene().window, 0); });
  scene().system.RunModal(*scene().window);

  // Offered to the core first, which let them through.
  EXPECT_EQ(scene().window_events.keys, (std::vector<int>{VK_DOWN, VK_RETURN, VK_ESCAPE}));
  EXPECT_EQ(combo.GetSelection(), 1);
  // Down moves the choice from item 0 to 1 and is reported once; Return and Escape add no command.
  EXPECT_EQ(scene().commands.ids, std::vector<int>{kComboId});
  EXPECT_TRUE(scene().panel->IsVisible());
  EXPECT_TRUE(IsWindowVisible(scene().HwndOf(kComboId)));
  EXPECT_EQ(scene().window_events.close_requests, 0);
}

}  // namespace
}  // namespace launcher::platform::win32_backend
