/*
 * Wraps the system's combo boxes, buttons, check boxes and static texts, and a panel that holds
 * them, in objects that own their windows. A property on the control's windows leads back to its
 * object. The parent's window procedure passes its messages to HandleParentMessage, which finds
 * the control by that property and has it report a command, give its colours or draw its faces.
 * Push buttons and check boxes are subclassed as well, to follow hovering, focus and double
 * clicks. The panel's procedure does the same for its own children. Bounds come in logical units
 * and are converted with the window's DPI scale.
 */
#include "win32/win32_controls.h"

#include <commctrl.h>

#include <cwchar>
#include <iterator>

#include "win32/child_layout.h"
#include "win32/gdi_painter.h"
#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {

namespace {

// The property that ties a control's windows (a combo box's field and list too) to it.
constexpr wchar_t kControlProperty[] = L"LauncherControl";
constexpr wchar_t kPanelClassName[] = L"LauncherPanel";
constexpr UINT_PTR kButtonSubclassId = 1;

struct SystemControl {
  const wchar_t* class_name;
  DWORD style;
};

// A push button is owner-drawn only when its first face has a picture. That style is what brings
// WM_DRAWITEM and so DrawFaces, which can therefore fall back on the first face.
SystemControl SystemControlFor(const ControlSpec& spec) {
  switch (spec.kind) {
    case ControlKind::kComboBox:
      return {L"COMBOBOX",
              CBS_DROPDOWN | CBS_SORT | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP};
    case ControlKind::kPushButton:
      return {L"BUTTON", static_cast<DWORD>(spec.faces[0].empty() ? BS_PUSHBUTTON : BS_OWNERDRAW) |
                             WS_TABSTOP};
    case ControlKind::kCheckBox:
      return {L"BUTTON", BS_AUTOCHECKBOX};
    case ControlKind::kStatic:
      break;
  }
  const DWORD align = spec.align == TextAlign::kCentre  ? SS_CENTER
                      : spec.align == TextAlign::kRight ? SS_RIGHT
                                                        : SS_LEFT;
  // SS_NOPREFIX shows an ampersand as itself instead of underlining the next letter. Without
  // SS_NOTIFY a static sends no clicks, so its owner hears nothing from it.
  return {L"STATIC", align | SS_NOPREFIX | (spec.notify ? SS_NOTIFY : 0) | WS_GROUP};
}

// The notification that means the control was used: a click, or a new choice in the list.
WORD CommandCode(ControlKind kind) {
  // STN_CLICKED has the same value as BN_CLICKED, 0, so a static that notifies needs no case of
  // its own.
  return kind == ControlKind::kComboBox ? CBN_SELCHANGE : BN_CLICKED;
}

bool IsColourQuestion(UINT message) {
  return message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT ||
         message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLORBTN;
}

// HWND_TOP also raises the window among its siblings: of two that overlap, the one placed last
// lies on top.
void Place(HWND hwnd, const Rect& client) {
  const Rect device = DpiScale::OfWindow(hwnd).ToDevice(client);
  SetWindowPos(hwnd, HWND_TOP, device.left, device.top, device.Width(), device.Height(),
               SWP_NOACTIVATE);
  TellChildLayoutChanged(hwnd);
}

void ShowAbove(HWND hwnd, bool visible) {
  // Raised while still hidden, so it does not first appear beneath a sibling. SW_SHOWNA then shows
  // it without activating it.
  if (visible) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(hwnd, visible ? SW_SHOWNA : SW_HIDE);
  TellChildLayoutChanged(hwnd);
}

bool IsPanel(HWND hwnd) {
  // One character more than the name and its terminator need. GetClassNameW cuts longer names to
  // fit, and with an exact buffer a class called "LauncherPanels" would be cut to "LauncherPanel"
  // and match.
  wchar_t name[std::size(kPanelClassName) + 1] = {};
  GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  return std::wcscmp(name, kPanelClassName) == 0;
}

void RegisterPanelClassOnce(WNDPROC procedure) {
  // The static's initialiser runs once per process, so later calls do nothing, even after a failed
  // registration; that failure shows up when the panel's window cannot be created.
  static const ATOM atom = [procedure] {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kPanelClassName;
    return RegisterClassExW(&window_class);
  }();
  (void)atom;
}

}  // namespace

Win32Control::Win32Control(const ControlSpec& spec, ControlEvents& events)
    : events_(events), kind_(spec.kind), id_(spec.id), colours_(spec.colours), faces_(spec.faces) {}

std::unique_ptr<Win32Control> Win32Control::Create(HWND parent, const ControlSpec& spec,
                                                   ControlEvents& events) {
  std::unique_ptr<Win32Control> control(new Win32Control(spec, events));
  if (!control->Make(parent, spec)) return nullptr;
  return control;
}

bool Win32Control::Make(HWND parent, const ControlSpec& spec) {
  const SystemControl system = SystemControlFor(spec);
  // A check box has no caption.
  const std::wstring text =
      kind_ == ControlKind::kCheckBox ? std::wstring() : WidenForDisplay(spec.text);
  const Rect at = DpiScale::OfWindow(parent).ToDevice(spec.bounds);
  // For a child window the menu argument carries the control's id. Messages the parent gets during
  // this call find no property yet, so HandleParentMessage leaves them to the parent.
  hwnd_ = CreateWindowExW(
      0, system.class_name, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | system.style,
      at.left, at.top, at.Width(), at.Height(), parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), nullptr);
  if (hwnd_ == nullptr) return false;
  UseFontFor(DpiScale::OfWindow(parent).dpi());
  Mark(hwnd_);
  COMBOBOXINFO parts = {};
  parts.cbSize = sizeof(parts);
  // The field and the list are windows of their own, and their colour questions name them and not
  // the combo box. Marked too, they lead to the same object.
  if (kind_ == ControlKind::kComboBox && GetComboBoxInfo(hwnd_, &parts)) {
    Mark(parts.hwndItem);
    Mark(parts.hwndList);
  }
  if (kind_ != ControlKind::kStatic && kind_ != ControlKind::kComboBox) {
    SetWindowSubclass(hwnd_, &Win32Control::ButtonProcedure, kButtonSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
  }
  // Created last among its siblings, above a page made earlier.
  Place(hwnd_, spec.bounds);
  return true;
}

// The system's font would stay the size it has at the system's DPI.
void Win32Control::UseFontFor(int dpi) {
  // The old font is deleted only after the control has been given the new one, since WM_SETFONT
  // does not hand over ownership and the control goes on drawing with the handle. When no font can
  // be made, the old one stays in use.
  HFONT made = MakeControlFont(dpi);
  if (made == nullptr) return;
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
  if (font_ != nullptr) DeleteObject(font_);
  font_ = made;
}

void Win32Control::Mark(HWND hwnd) {
  if (hwnd != nullptr) SetPropW(hwnd, kControlProperty, this);
}

Win32Control::~Win32Control() {
  if (hwnd_ != nullptr) {
    // The subclass and the properties go before the window does, so messages sent while it is
    // being destroyed no longer reach this object.
    RemoveWindowSubclass(hwnd_, &Win32Control::ButtonProcedure, kButtonSubclassId);
    COMBOBOXINFO parts = {};
    parts.cbSize = sizeof(parts);
    if (kind_ == ControlKind::kComboBox && GetComboBoxInfo(hwnd_, &parts)) {
      RemovePropW(parts.hwndItem, kControlProperty);
      RemovePropW(parts.hwndList, kControlProperty);
    }
    RemovePropW(hwnd_, kControlProperty);
    DestroyWindow(hwnd_);
  }
  // The brush and the font outlive the window that was using them.
  if (brush_ != nullptr) DeleteObject(brush_);
  if (font_ != nullptr) DeleteObject(font_);
}

Win32Control* Win32Control::From(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  return static_cast<Win32Control*>(GetPropW(hwnd, kControlProperty));
}

// Nothing means that the message is not for one of our controls and the caller should go on with
// its own handling; a value is what the window procedure must return.
std::optional<LRESULT> Win32Control::HandleParentMessage(UINT message, WPARAM wparam,
                                                         LPARAM lparam) {
  // Commands from menus and accelerators have a zero lparam, for which From gives null. A
  // notification from one of our controls is answered even when Command ignores its code.
  if (message == WM_COMMAND) {
    Win32Control* control = From(reinterpret_cast<HWND>(lparam));
    if (control == nullptr) return std::nullopt;
    control->Command(HIWORD(wparam));
    return 0;
  }
  if (IsColourQuestion(message)) {
    Win32Control* control = From(reinterpret_cast<HWND>(lparam));
    // A check box keeps the system's colours.
    if (control == nullptr || control->kind_ == ControlKind::kCheckBox) return std::nullopt;
    return control->Colour(reinterpret_cast<HDC>(wparam));
  }
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    // The type is checked first because for a menu item hwndItem holds a menu handle, not a
    // window.
    Win32Control* control = item->CtlType == ODT_BUTTON ? From(item->hwndItem) : nullptr;
    if (control == nullptr) return std::nullopt;
    control->DrawFaces(*item);
    return TRUE;
  }
  return std::nullopt;
}

// Moves each direct child from one scale to the other by way of logical units: when the scale
// doubles, a child spanning 10 to 30 ends up at 20 to 60. Stacking order is kept, unlike in Place.
// A panel's children are positioned relative to the panel, hence the recursion.
void Win32Control::RescaleChildren(HWND parent, const DpiScale& from, const DpiScale& to) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    // GetWindowRect answers in screen coordinates while SetWindowPos expects the parent's client
    // ones. The rectangle is converted as two points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    const Rect device =
        to.ToDevice(from.ToLogical(Rect{rect.left, rect.top, rect.right, rect.bottom}));
    SetWindowPos(child, nullptr, device.left, device.top, device.Width(), device.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The property can also sit on a combo box's inner windows, so the handle is compared to be
    // sure that the child is the control itself.
    if (Win32Control* control = From(child); control != nullptr && control->hwnd_ == child) {
      control->UseFontFor(to.dpi());
    } else if (IsPanel(child)) {
      RescaleChildren(child, from, to);
    }
  }
}

void Win32Control::Command(WORD code) {
  // Other codes are dropped: typing in a combo box's field sends CBN_EDITCHANGE, for example, and
  // is not reported.
  if (code != CommandCode(kind_)) return;
  // A click leaves the keyboard focus where it was: with the page.
  if (kind_ != ControlKind::kStatic && kind_ != ControlKind::kComboBox && GetFocus() == hwnd_ &&
      focus_before_ != nullptr && IsWindow(focus_before_)) {
    SetFocus(focus_before_);
  }
  // Comes after the focus has been put back, so a handler that moves the focus has the last word.
  events_.OnControlCommand(id_);
}

// Text over the control's own background: the text's cells are not filled.
LRESULT Win32Control::Colour(HDC dc) {
  // Made at the first question and kept, because the system paints with the returned brush after
  // this call and does not free it; the destructor does.
  if (brush_ == nullptr) brush_ = CreateSolidBrush(colours_.background);
  SetTextColor(dc, colours_.text);
  SetBkColor(dc, colours_.background);
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(brush_);
}

// The face for the state, stretched over the button, and the caption centred on it; pressed,
// the caption moves a pixel right and down.
void Win32Control::DrawFaces(const DRAWITEMSTRUCT& item) const {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  // Face 0 is the normal one, 1 the pressed and 2 the hovered; a missing face falls back to 0.
  // Pressed wins over hovered: a button held under the mouse without a face 1 shows face 0, not
  // face 2.
  const Bitmap* face = &faces_[0];
  if (pressed && !faces_[1].empty()) face = &faces_[1];
  if (!pressed && hovering_ && !faces_[2].empty()) face = &faces_[2];
  const DpiScale scale = DpiScale::OfWindow(hwnd_);
  const Rect whole = scale.ToLogical(
      Rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom});
  GdiPainter painter(item.hDC, scale);
  painter.Fill(whole, colours_.background);
  painter.DrawBitmap(*face, {0, 0, face->width, face->height}, whole);
  // On a button 80 units wide the caption spans 2 to 78, and 3 to 79 while pressed.
  Rect caption = {whole.left + 2, whole.top, whole.right - 2, whole.bottom};
  if (pressed) caption = {caption.left + 1, caption.top + 1, caption.right + 1, caption.bottom + 1};
  painter.DrawString(GetText(), caption, colours_.text, FontKind::kMenu, TextAlign::kCentre);
}

LRESULT CALLBACK Win32Control::ButtonProcedure(HWND hwnd, UINT message, WPARAM wparam,
                                               LPARAM lparam, UINT_PTR, DWORD_PTR self) {
  auto* control = reinterpret_cast<Win32Control*>(self);
  if (control == nullptr || control->hwnd_ != hwnd) {
    return DefSubclassProc(hwnd, message, wparam, lparam);
  }
  return control->Button(message, wparam, lparam);
}

LRESULT Win32Control::Button(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETFOCUS:
      // wparam is the window losing the focus, null when there is none to name. Pressing the
      // button moves the focus here before the click is reported, and Command then gives it back.
      focus_before_ = reinterpret_cast<HWND>(wparam);
      break;
    case WM_MOUSEMOVE:
      if (!hovering_) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hwnd_, 0};
        // Windows sends WM_MOUSELEAVE only on request and once per request, so it is asked for at
        // the first move after each entry. If the request fails, hovering_ stays false and the
        // next move tries again; otherwise the hovered face could stay on.
        hovering_ = TrackMouseEvent(&track) != FALSE;
        if (hovering_) InvalidateRect(hwnd_, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      hovering_ = false;
      InvalidateRect(hwnd_, nullptr, FALSE);
      break;
    // An owner-drawn button would report the second press as BN_DOUBLECLICKED, which Command
    // drops, and a quick second click would be lost.
    case WM_LBUTTONDBLCLK:
      // A double click is two clicks.
      return DefSubclassProc(hwnd_, WM_LBUTTONDOWN, wparam, lparam);
    default:
      break;
  }
  return DefSubclassProc(hwnd_, message, wparam, lparam);
}

void Win32Control::SetBounds(const Rect& client) { Place(hwnd_, client); }

void Win32Control::Show(bool visible) { ShowAbove(hwnd_, visible); }

bool Win32Control::IsVisible() const {
  // Reads the control's own style bit, so a control that is shown inside a hidden panel still
  // counts as visible.
  return (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32Control::SetText(const std::string& text) {
  SetWindowTextW(hwnd_, WidenForDisplay(text).c_str());
}

std::string Win32Control::GetText() const {
  // One extra character for the terminator. The reported length may exceed the real one, so the
  // string is then cut to the count actually copied: "Play" gets a buffer of 5 and ends at 4.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

void Win32Control::SetChecked(bool checked) {
  if (kind_ != ControlKind::kCheckBox) return;
  // BM_SETCHECK sends no BN_CLICKED, so a change made here is not reported to the owner as a
  // command.
  SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32Control::IsChecked() const {
  return kind_ == ControlKind::kCheckBox &&
         SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
}

int Win32Control::AddItem(const std::string& text) {
  if (kind_ != ControlKind::kComboBox) return -1;
  const std::wstring wide = WidenForDisplay(text);
  // The list is sorted, so the index is good only until the next insertion: adding "b" gives 0,
  // adding "a" then gives 0 as well and moves "b" to 1. Both error codes, CB_ERR and CB_ERRSPACE,
  // become -1.
  const LRESULT index =
      SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  return index < 0 ? -1 : static_cast<int>(index);
}

int Win32Control::GetSelection() const {
  if (kind_ != ControlKind::kComboBox) return -1;
  // CB_ERR, when no item is selected, becomes -1.
  const LRESULT index = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
  return index < 0 ? -1 : static_cast<int>(index);
}

std::unique_ptr<Win32Panel> Win32Panel::Create(HWND parent, const PanelSpec& spec) {
  RegisterPanelClassOnce(&Win32Panel::Procedure);
  std::unique_ptr<Win32Panel> panel(new Win32Panel(spec));
  // These logical numbers are used unscaled for creation; Place converts them once there is a
  // window whose scale can be asked for.
  const Rect& at = spec.bounds;
  // Hidden until shown; its controls clip it, and it clips the page beside it.
  CreateWindowExW(0, kPanelClassName, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, at.left,
                  at.top, at.Width(), at.Height(), parent, nullptr, GetModuleHandleW(nullptr),
                  panel.get());
  // hwnd_ is filled in by Procedure at WM_NCCREATE, through the pointer passed above, so the
  // call's result is not needed.
  if (panel->hwnd_ == nullptr) return nullptr;
  Place(panel->hwnd_, at);
  return panel;
}

Win32Panel::~Win32Panel() {
  if (hwnd_ == nullptr) return;
  // Cut the link first: messages sent during DestroyWindow then find a null self in Procedure.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

LRESULT CALLBACK Win32Panel::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Panel*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Runs before self is looked up, as the controls are found by their own property and not through
  // the panel.
  if (const std::optional<LRESULT> answer =
          Win32Control::HandleParentMessage(message, wparam, lparam)) {
    return *answer;
  }
  auto* self = reinterpret_cast<Win32Panel*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the erasing as done, since Paint fills the whole client area; erasing first would
      // only flicker.
      return 1;
    case WM_PAINT:
      // Without a panel object the default procedure takes the message and validates the window,
      // or WM_PAINT would keep coming.
      if (self == nullptr) break;
      self->Paint();
      return 0;
    case WM_CLOSE:
      // Nothing typed in the panel closes it.
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The background, then the frame along the edges.
void Win32Panel::Paint() {
  PAINTSTRUCT paint = {};
  HDC dc = BeginPaint(hwnd_, &paint);
  if (dc != nullptr) {
    RECT client = {};
    GetClientRect(hwnd_, &client);
    const DpiScale scale = DpiScale::OfWindow(hwnd_);
    const Rect all = scale.ToLogical(Rect{client.left, client.top, client.right, client.bottom});
    GdiPainter painter(dc, scale);
    painter.Fill(all, spec_.background);
    // The strips lie inside the client area and overlap at the corners. With width 2 on a panel of
    // 100 by 50 they cover 0 to 2 and 48 to 50 down, 0 to 2 and 98 to 100 across. Zero or less
    // draws no frame.
    const int32_t width = spec_.frame_width;
    if (width > 0) {
      painter.Fill({all.left, all.top, all.right, all.top + width}, spec_.frame);
      painter.Fill({all.left, all.bottom - width, all.right, all.bottom}, spec_.frame);
      painter.Fill({all.left, all.top, all.left + width, all.bottom}, spec_.frame);
      painter.Fill({all.right - width, all.top, all.right, all.bottom}, spec_.frame);
    }
  }
  EndPaint(hwnd_, &paint);
}

void Win32Panel::SetBounds(const Rect& client) { Place(hwnd_, client); }

void Win32Panel::Show(bool visible) { ShowAbove(hwnd_, visible); }

bool Win32Panel::IsVisible() const {
  return (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::unique_ptr<Control> Win32Panel::CreateControl(const ControlSpec& spec, ControlEvents& events) {
  // The control becomes a child of the panel's window, so its bounds are relative to the panel and
  // its notifications arrive in Procedure.
  return Win32Control::Create(hwnd_, spec, events);
}

}  // namespace launcher::platform::win32_backend
