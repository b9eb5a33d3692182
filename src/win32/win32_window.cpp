#include "win32/win32_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstring>
#include <optional>

#include "win32/gdi_painter.h"
#include "win32/web_browser_host.h"
#include "win32/wide_text.h"
#include "win32/win32_controls.h"

namespace launcher::platform::win32_backend {

namespace {

constexpr wchar_t kClassName[] = L"LauncherWindow";
constexpr COLORREF kPaintedBackground = RGB(0, 0, 0);

void RegisterClassOnce(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
    window_class.lpszClassName = kClassName;
    return RegisterClassExW(&window_class);
  }();
  (void)atom;
}

bool IsEdge(int hit_code) { return hit_code >= kHtLeft && hit_code <= kHtBottomRight; }

Rect RectFrom(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
RECT RectFrom(const Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

const wchar_t* SystemCursor(Cursor cursor) {
  switch (cursor) {
    case Cursor::kMove:
      return IDC_SIZEALL;
    case Cursor::kSizeWestEast:
      return IDC_SIZEWE;
    case Cursor::kSizeNorthSouth:
      return IDC_SIZENS;
    case Cursor::kSizeNwse:
      return IDC_SIZENWSE;
    case Cursor::kSizeNesw:
      return IDC_SIZENESW;
    case Cursor::kHand:
      return IDC_HAND;
    case Cursor::kArrow:
      break;
  }
  return IDC_ARROW;
}

ButtonAction ButtonMessage(UINT message) {
  const bool left =
      message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
  MouseAction action = MouseAction::kDown;
  if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) action = MouseAction::kUp;
  if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK) {
    action = MouseAction::kDoubleClick;
  }
  return {action, left ? MouseButton::kLeft : MouseButton::kRight};
}

Modifiers ModifiersNow() {
  return {.shift = GetKeyState(VK_SHIFT) < 0,
          .control = GetKeyState(VK_CONTROL) < 0,
          .alt = GetKeyState(VK_MENU) < 0};
}

// The rectangle a message carries, offered to the core, which may change it.
LRESULT OfferRect(LPARAM lparam, void (WindowEvents::*offer)(Rect&), WindowEvents& events) {
  auto* rect = reinterpret_cast<RECT*>(lparam);
  Rect proposed = RectFrom(*rect);
  (events.*offer)(proposed);
  *rect = RectFrom(proposed);
  return TRUE;
}

// The maximized position counts from the corner of the monitor the window is on.
void HoldMaximizedToWorkArea(HWND hwnd, MINMAXINFO& limits) {
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) return;
  const RECT& work = info.rcWork;
  limits.ptMaxPosition = {work.left - info.rcMonitor.left, work.top - info.rcMonitor.top};
  limits.ptMaxSize = {work.right - work.left, work.bottom - work.top};
}

// A memory picture of one rectangle of a window, copied onto it at the end.
class BackBuffer {
 public:
  BackBuffer(HDC target, const RECT& area) : target_(target), area_(area) {
    dc_ = CreateCompatibleDC(target);
    bitmap_ = CreateCompatibleBitmap(target, area.right - area.left, area.bottom - area.top);
    if (dc_ == nullptr || bitmap_ == nullptr) return;
    previous_ = SelectObject(dc_, bitmap_);
    SetWindowOrgEx(dc_, area.left, area.top, nullptr);
  }
  ~BackBuffer() {
    if (previous_ != nullptr) {
      BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top,
             dc_, area_.left, area_.top, SRCCOPY);
      SelectObject(dc_, previous_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // The buffer, or the window itself when no buffer could be had.
  HDC dc() const { return previous_ != nullptr ? dc_ : target_; }

 private:
  HDC target_;
  RECT area_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace

Win32Window::Win32Window(const WindowSpec& spec, WindowEvents& events)
    : events_(events), kind_(spec.kind), reported_(spec.bounds) {
  RegisterClassOnce(&Win32Window::Procedure);
  const std::wstring title = WidenForDisplay(spec.title);
  auto* owner = dynamic_cast<Win32Window*>(spec.owner);
  const HWND owner_hwnd = owner != nullptr ? owner->main_ : nullptr;
  const DWORD taskbar = owner_hwnd == nullptr ? WS_EX_APPWINDOW : 0;
  const Rect& at = spec.bounds;
  const auto make = [&](DWORD ex_style, DWORD style, HWND parent) {
    return CreateWindowExW(ex_style, kClassName, title.c_str(), style, at.left, at.top, at.Width(),
                           at.Height(), parent, nullptr, GetModuleHandleW(nullptr), this);
  };
  if (kind_ == WindowKind::kSkinned) {
    main_ = make(WS_EX_LAYERED | taskbar, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, owner_hwnd);
    if (main_ == nullptr) return;
    companion_ = make(WS_EX_LAYERED, WS_POPUP | WS_CLIPCHILDREN, main_);
    if (companion_ != nullptr) {
      SetLayeredWindowAttributes(companion_, kKeyColour, 255, LWA_COLORKEY);
    }
  } else {
    main_ = make(
        taskbar,
        WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN,
        owner_hwnd);
  }
  reported_ = Bounds();
}

Win32Window::~Win32Window() {
  for (HWND hwnd : {companion_, main_}) {
    if (hwnd == nullptr) continue;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
}

Win32Window* Win32Window::FromTopLevel(HWND hwnd) {
  const HWND root = hwnd != nullptr ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  if (root == nullptr) return nullptr;
  wchar_t name[std::size(kClassName) + 1] = {};
  GetClassNameW(root, name, static_cast<int>(std::size(name)));
  if (std::wcscmp(name, kClassName) != 0) return nullptr;
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Window::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    (self->main_ == nullptr ? self->main_ : self->companion_) = hwnd;
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->Handle(hwnd, message, wparam, lparam);
}

LRESULT Win32Window::Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const bool main = hwnd == main_;
  if (const std::optional<LRESULT> answer =
          Win32Control::HandleParentMessage(message, wparam, lparam)) {
    return *answer;
  }
  switch (message) {
    case WM_NCCALCSIZE:
      // No frame: the client area is the whole window, also for a sizeable one.
      return 0;
    case WM_NCHITTEST:
      return events_.OnHitTest({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    case WM_SETCURSOR:
      if (IsOurs(reinterpret_cast<HWND>(wparam)) && SetCursorFor(LOWORD(lparam))) return TRUE;
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (leave_tracked_ != hwnd) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hwnd, 0};
        if (TrackMouseEvent(&track)) leave_tracked_ = hwnd;
      }
      ReportMouse(hwnd, {MouseAction::kMove, MouseButton::kNone}, wparam, lparam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      ReportMouse(hwnd, ButtonMessage(message), wparam, lparam);
      return 0;
    case WM_MOUSELEAVE:
      MouseLeft(hwnd);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // The core decides what a double click on its caption does; the system would maximize.
      ReportNonClientDoubleClick(lparam);
      return 0;
    case WM_MOVING:
      if (main) return OfferRect(lparam, &WindowEvents::OnMoving, events_);
      break;
    case WM_SIZING:
      if (main) return OfferRect(lparam, &WindowEvents::OnSizing, events_);
      break;
    case WM_GETMINMAXINFO:
      // Maximized, a sizeable window would reach past the screen by its unseen frame.
      if (main && kind_ == WindowKind::kPainted) {
        HoldMaximizedToWorkArea(hwnd, *reinterpret_cast<MINMAXINFO*>(lparam));
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      if (main) {
        PositionChanged();
        return 0;
      }
      break;
    case WM_CLOSE:
      events_.OnCloseRequested();
      return 0;
    case WM_COMMAND:
      // A control's command was taken above; without a control, another program sent it.
      if (lparam == 0) {
        events_.OnCommand(LOWORD(wparam));
        return 0;
      }
      break;
    case WM_KILLFOCUS:
      ReportFocusLost(reinterpret_cast<HWND>(wparam));
      break;
    case WM_ACTIVATE:
      if (hwnd == PaintTarget()) {
        DefWindowProcW(hwnd, message, wparam, lparam);
        KeepFocusAcrossActivation(LOWORD(wparam));
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      if (!releasing_capture_ && !IsOurs(reinterpret_cast<HWND>(lparam))) events_.OnFocusLost();
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void Win32Window::SetTitle(const std::string& title) {
  const std::wstring wide = WidenForDisplay(title);
  for (HWND hwnd : {main_, companion_}) {
    if (hwnd != nullptr) SetWindowTextW(hwnd, wide.c_str());
  }
}

Rect Win32Window::Bounds() const {
  RECT rect = {};
  if (main_ != nullptr) GetWindowRect(main_, &rect);
  return RectFrom(rect);
}

void Win32Window::SetBounds(const Rect& bounds) {
  for (HWND hwnd : {main_, companion_}) {
    if (hwnd == nullptr) continue;
    SetWindowPos(hwnd, nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Win32Window::Show(int show_command) {
  if (main_ == nullptr) return;
  if (companion_ != nullptr && show_command == kSwHide) ShowWindow(companion_, SW_HIDE);
  const bool was_visible = IsWindowVisible(main_) != FALSE;
  ShowWindow(main_, show_command);
  // The system hides an owned window while its owner is minimized and brings it back on
  // restore; otherwise it shows and hides with the layered window, on top of it.
  if (companion_ != nullptr && show_command != kSwHide && !IsIconic(main_)) {
    ShowWindow(companion_, SW_SHOW);
  }
  // Painted at once, so that the window is on screen when the core hears of it.
  if (!was_visible && IsWindowVisible(main_)) {
    UpdateWindow(main_);
    events_.OnShown();
  }
}

void Win32Window::Invalidate(const Rect& client) {
  if (client.Empty()) return;
  const RECT area = RectFrom(client);
  InvalidateRect(PaintTarget(), &area, FALSE);
}

void Win32Window::InvalidateAll() { InvalidateRect(PaintTarget(), nullptr, FALSE); }

void Win32Window::SetSkin(const Bitmap& picture) {
  skin_ = picture;
  if (skin_.empty() || main_ == nullptr) return;
  for (HWND hwnd : {main_, companion_}) {
    if (hwnd == nullptr) continue;
    SetWindowPos(hwnd, nullptr, 0, 0, skin_.width, skin_.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }
  if (kind_ == WindowKind::kSkinned) PushSkin();
  InvalidateAll();
}

// The picture goes to the screen once; moving the window moves what was pushed.
void Win32Window::PushSkin() {
  const PremultipliedDib frame(skin_, {0, 0, skin_.width, skin_.height});
  if (frame.empty()) return;
  HDC screen = GetDC(nullptr);
  HDC source = CreateCompatibleDC(screen);
  if (source != nullptr) {
    HGDIOBJ previous = SelectObject(source, frame.bitmap());
    const Rect bounds = Bounds();
    POINT destination = {bounds.left, bounds.top};
    SIZE size = {frame.size().width, frame.size().height};
    POINT origin = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(main_, screen, &destination, &size, source, &origin, 0, &blend, ULW_ALPHA);
    SelectObject(source, previous);
    DeleteDC(source);
  }
  ReleaseDC(nullptr, screen);
}

void Win32Window::BeginMoveOrResize(int hit_code) {
  const bool resize = IsEdge(hit_code) && kind_ == WindowKind::kPainted;
  if (main_ == nullptr || (hit_code != kHtCaption && !resize)) return;
  POINT pointer = {};
  GetCursorPos(&pointer);
  releasing_capture_ = true;
  ReleaseCapture();
  releasing_capture_ = false;
  // The system's move and size loops run from here until the button is released, asking
  // WM_MOVING and WM_SIZING along the way. WMSZ_LEFT..WMSZ_BOTTOMRIGHT follow the hit codes.
  const WPARAM command = hit_code == kHtCaption
                             ? SC_MOVE | HTCAPTION
                             : SC_SIZE | static_cast<WPARAM>(hit_code - kHtLeft + WMSZ_LEFT);
  SendMessageW(main_, WM_SYSCOMMAND, command, MAKELPARAM(pointer.x, pointer.y));
}

void Win32Window::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  POINT pointer = {};
  GetCursorPos(&pointer);
  if (IsOurs(GetCapture()) || IsOurs(WindowFromPoint(pointer))) {
    ::SetCursor(LoadCursorW(nullptr, SystemCursor(cursor)));
  }
}

bool Win32Window::SetCursorFor(int hit_code) {
  Cursor cursor = Cursor::kArrow;
  if (IsEdge(hit_code)) {
    cursor = EdgeCursor(hit_code);
  } else if (hit_code == kHtClient) {
    cursor = cursor_;
  }
  ::SetCursor(LoadCursorW(nullptr, SystemCursor(cursor)));
  return true;
}

void Win32Window::SetMouseCapture(bool captured) {
  if (captured) {
    SetCapture(last_input_ != nullptr ? last_input_ : PaintTarget());
  } else if (IsOurs(GetCapture())) {
    releasing_capture_ = true;
    ReleaseCapture();
    releasing_capture_ = false;
  }
}

HWND Win32Window::Tooltip() {
  if (tooltip_ != nullptr || PaintTarget() == nullptr) return tooltip_;
  static const bool initialised = [] {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)initialised;
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, PaintTarget(), nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  return tooltip_;
}

void Win32Window::SetTooltip(int tool_id, const Rect& client, const std::string& text) {
  HWND tooltip = Tooltip();
  if (tooltip == nullptr) return;
  std::wstring wide = WidenForDisplay(text);
  // The size every version of the common controls takes: comctl32 5 refuses the larger one.
  TTTOOLINFOW tool = {};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = PaintTarget();
  tool.uId = static_cast<UINT_PTR>(tool_id);
  tool.rect = RectFrom(client);
  tool.lpszText = wide.data();
  const bool known = tools_.count(tool_id) != 0;
  if (text.empty()) {
    if (known) SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    tools_.erase(tool_id);
  } else if (known) {
    SendMessageW(tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    tools_[tool_id] = client;
  } else if (SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE) {
    tools_[tool_id] = client;
  }
}

// On the window that shows the core's controls: a page in the layered window itself would not
// be drawn, its content being pushed.
std::unique_ptr<WebView> Win32Window::CreateWebView(const WebViewSpec& spec,
                                                    WebViewEvents& events) {
  if (PaintTarget() == nullptr) return nullptr;
  return WebBrowserHost::Create(PaintTarget(), spec, events);
}

std::unique_ptr<Control> Win32Window::CreateControl(const ControlSpec& spec,
                                                    ControlEvents& events) {
  if (PaintTarget() == nullptr) return nullptr;
  return Win32Control::Create(PaintTarget(), spec, events);
}

std::unique_ptr<Panel> Win32Window::CreatePanel(const PanelSpec& spec) {
  if (PaintTarget() == nullptr) return nullptr;
  return Win32Panel::Create(PaintTarget(), spec);
}

// System keys keep their system meaning: Alt+F4 closes through the system's close, F10 is the
// menu key.
bool Win32Window::PreTranslateKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  Win32Window* window = FromTopLevel(message.hwnd);
  if (window == nullptr) return false;
  const KeyEvent key = {.virtual_key = static_cast<int>(message.wParam),
                        .modifiers = ModifiersNow(),
                        .for_web_view = !window->IsOurs(message.hwnd)};
  return window->events_.OnKeyDown(key);
}

void Win32Window::Paint(HWND hwnd) {
  PAINTSTRUCT paint = {};
  HDC dc = BeginPaint(hwnd, &paint);
  const RECT area = paint.rcPaint;
  // The layered window's content is pushed, never painted.
  if (dc != nullptr && (kind_ == WindowKind::kPainted || hwnd == companion_) &&
      area.right > area.left && area.bottom > area.top) {
    BackBuffer buffer(dc, area);
    GdiPainter painter(buffer.dc());
    const Rect dirty = RectFrom(area);
    painter.Fill(dirty, hwnd == companion_ ? kKeyColour : kPaintedBackground);
    if (kind_ == WindowKind::kPainted && !skin_.empty()) {
      const Rect whole = {0, 0, skin_.width, skin_.height};
      painter.DrawBitmap(skin_, whole, whole);
    }
    events_.OnPaint(painter, dirty);
  }
  EndPaint(hwnd, &paint);
}

void Win32Window::ReportMouse(HWND hwnd, const ButtonAction& what, WPARAM wparam, LPARAM lparam) {
  // Capture goes to the window of the pair that saw the press.
  if (what.action == MouseAction::kDown || what.action == MouseAction::kDoubleClick) {
    last_input_ = hwnd;
  }
  const Point client = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  POINT screen = {client.x, client.y};
  ClientToScreen(hwnd, &screen);
  const MouseEvent event = {.action = what.action,
                            .button = what.button,
                            .client = client,
                            .screen = {screen.x, screen.y},
                            .modifiers = {.shift = (wparam & MK_SHIFT) != 0,
                                          .control = (wparam & MK_CONTROL) != 0,
                                          .alt = GetKeyState(VK_MENU) < 0}};
  events_.OnMouse(event);
}

void Win32Window::ReportNonClientDoubleClick(LPARAM lparam) {
  const Point screen = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  const Rect bounds = Bounds();
  const MouseEvent event = {.action = MouseAction::kDoubleClick,
                            .button = MouseButton::kLeft,
                            .client = {screen.x - bounds.left, screen.y - bounds.top},
                            .screen = screen,
                            .modifiers = ModifiersNow()};
  events_.OnMouse(event);
}

// Going from one window of the pair onto the other is no leave.
void Win32Window::MouseLeft(HWND hwnd) {
  if (leave_tracked_ == hwnd) leave_tracked_ = nullptr;
  POINT pointer = {};
  GetCursorPos(&pointer);
  const HWND under = WindowFromPoint(pointer);
  if (under != hwnd && IsOurs(under)) return;
  MouseEvent leave;
  leave.action = MouseAction::kLeave;
  events_.OnMouse(leave);
}

// Moves and sizes are told after the fact, whoever made them, each change once.
void Win32Window::PositionChanged() {
  if (IsIconic(main_)) return;
  const Rect now = Bounds();
  const Rect before = reported_;
  if (companion_ != nullptr) {
    SetWindowPos(companion_, nullptr, now.left, now.top, 0, 0,
                 SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  reported_ = now;
  if (now.left != before.left || now.top != before.top) events_.OnMoved(now);
  if (now.Width() != before.Width() || now.Height() != before.Height()) events_.OnResized(now);
}

// The system would give the focus to the window itself on its return, so that typing reached
// the page again only after a click: the window inside that had it gets it back, as a
// dialog's does. A click decides for itself where the focus goes.
void Win32Window::KeepFocusAcrossActivation(WORD state) {
  if (state == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(PaintTarget(), focus)) focus_before_deactivation_ = focus;
  } else if (state == WA_ACTIVE && focus_before_deactivation_ != nullptr &&
             IsChild(PaintTarget(), focus_before_deactivation_)) {
    SetFocus(focus_before_deactivation_);
  }
}

void Win32Window::ReportFocusLost(HWND gaining) {
  if (FromTopLevel(gaining) != this) events_.OnFocusLost();
}

}  // namespace launcher::platform::win32_backend
