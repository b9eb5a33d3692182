#include "win32/win32_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstring>
#include <optional>

#include "win32/child_layout.h"
#include "win32/gdi_painter.h"
#include "win32/smooth_scale.h"
#include "win32/square_frame.h"
#include "win32/web_browser_host.h"
#include "win32/wide_text.h"
#include "win32/win32_controls.h"

namespace launcher::platform::win32_backend {

namespace {

constexpr wchar_t kClassName[] = L"LauncherWindow";
constexpr UINT kPushFrameMessage = WM_APP + 41;
constexpr COLORREF kPaintedBackground = RGB(0, 0, 0);
// Posted by a window the system maximized itself, to hand the maximize to the core.
constexpr UINT kTakeBackMaximize = WM_APP + 2;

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
LRESULT OfferRect(LPARAM lparam, void (WindowEvents::*offer)(Rect&), WindowEvents& events,
                  const DpiScale& scale) {
  auto* rect = reinterpret_cast<RECT*>(lparam);
  Rect proposed = scale.ToLogical(RectFrom(*rect));
  (events.*offer)(proposed);
  *rect = RectFrom(scale.ToDevice(proposed));
  return TRUE;
}

void PlaceWindow(HWND hwnd, const Rect& device, UINT flags) {
  SetWindowPos(hwnd, nullptr, device.left, device.top, device.Width(), device.Height(),
               flags | SWP_NOZORDER | SWP_NOACTIVATE);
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

void HoldMinimumSize(MINMAXINFO& limits, Size minimum) {
  if (minimum.width > 0) limits.ptMinTrackSize.x = minimum.width;
  if (minimum.height > 0) limits.ptMinTrackSize.y = minimum.height;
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
    : events_(events), kind_(spec.kind), scale_(DpiScale::OfSystem()), reported_(spec.bounds) {
  RegisterClassOnce(&Win32Window::Procedure);
  const std::wstring title = WidenForDisplay(spec.title);
  auto* owner = dynamic_cast<Win32Window*>(spec.owner);
  const HWND owner_hwnd = owner != nullptr ? owner->main_ : nullptr;
  const DWORD taskbar = owner_hwnd == nullptr ? WS_EX_APPWINDOW : 0;
  const Rect at = scale_.ToDevice(spec.bounds);
  const auto make = [&](DWORD ex_style, DWORD style, HWND parent) {
    return CreateWindowExW(ex_style, kClassName, title.c_str(), style, at.left, at.top, at.Width(),
                           at.Height(), parent, nullptr, GetModuleHandleW(nullptr), this);
  };
  if (kind_ == WindowKind::kSkinned) {
    main_ = make(WS_EX_LAYERED | taskbar, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, owner_hwnd);
    if (main_ == nullptr) return;
    companion_ = make(0, WS_POPUP | WS_CLIPCHILDREN, main_);
    if (companion_ != nullptr) ReshapeCompanion();
  } else {
    main_ = make(
        taskbar,
        WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN,
        owner_hwnd);
    KeepSquareFrame(main_);
  }
  if (main_ == nullptr) return;
  // Made at the system's DPI; its monitor's may differ.
  if (const DpiScale own = DpiScale::OfWindow(main_); own != scale_) {
    scale_ = own;
    SetBounds(spec.bounds);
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
      return events_.OnHitTest(scale_.ToLogical(Point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}));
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
      if (main) return MovingTo(lparam);
      break;
    case WM_SIZING:
      if (main) return OfferRect(lparam, &WindowEvents::OnSizing, events_, scale_);
      break;
    case WM_GETMINMAXINFO:
      if (main) {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lparam);
        // Maximized, a sizeable window would reach past the screen by its unseen frame.
        if (kind_ == WindowKind::kPainted) HoldMaximizedToWorkArea(hwnd, limits);
        // A snap sizes the window without asking the core; the player's own sizing asks it
        // (WM_SIZING), which keeps the edge the player holds.
        if (!resizing_for_core_) HoldMinimumSize(limits, scale_.ToDevice(events_.MinimumSize()));
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      if (main && IsZoomed(main_)) {
        // A snap to the screen's top, or another program's ShowWindow: the core maximizes its
        // own way, once the system is done with this change.
        PostMessageW(main_, kTakeBackMaximize, 0, 0);
        return 0;
      }
      if (main) {
        PositionChanged();
        return 0;
      }
      break;
    case kPushFrameMessage:
      if (main && frame_pending_) PushFrame();
      return 0;
    case kChildLayoutChanged:
      if (hwnd == companion_) ReshapeCompanion();
      return 0;
    case WM_PARENTNOTIFY:
      // A child going is told before it goes.
      if (hwnd == companion_ && LOWORD(wparam) == WM_DESTROY) {
        PostMessageW(hwnd, kChildLayoutChanged, 0, 0);
      }
      break;
    case WM_DPICHANGED:
      if (main) {
        ChangeDpi(DpiScale(HIWORD(wparam)), *reinterpret_cast<const RECT*>(lparam));
        return 0;
      }
      break;
    case kTakeBackMaximize:
      if (main && IsZoomed(main_)) TakeBackMaximize();
      return 0;
    case WM_SYSCOMMAND:
      if (TakeSystemCommand(hwnd, wparam, lparam)) return 0;
      break;
    case WM_INITMENU:
      // Without a menu bar, the only menu is the system menu.
      if (!main) break;
      ShowCoreStateIn(GetSystemMenu(hwnd, FALSE));
      return 0;
    case WM_INITMENUPOPUP:
      if (!main || HIWORD(lparam) == 0) break;
      ShowCoreStateIn(reinterpret_cast<HMENU>(wparam));
      return 0;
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
      if (hwnd == ControlHost()) {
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
  return scale_.ToLogical(RectFrom(rect));
}

void Win32Window::SetBounds(const Rect& bounds) { PlacePair(scale_.ToDevice(bounds), 0); }

// Both windows of the pair in one batch, in device pixels: the screen never shows one moved
// without the other.
void Win32Window::PlacePair(const Rect& bounds, UINT flags) {
  HDWP batch = BeginDeferWindowPos(2);
  for (HWND hwnd : {main_, companion_}) {
    if (hwnd == nullptr || batch == nullptr) continue;
    batch = DeferWindowPos(batch, hwnd, nullptr, bounds.left, bounds.top, bounds.Width(),
                           bounds.Height(), flags | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (batch != nullptr) EndDeferWindowPos(batch);
}

// The system's suggested rectangle keeps the window where the player put it; the skin, the
// children and every painting follow the new DPI.
void Win32Window::ChangeDpi(const DpiScale& scale, const RECT& suggested) {
  const DpiScale before = scale_;
  scale_ = scale;
  PlacePair(RectFrom(suggested), 0);
  Win32Control::RescaleChildren(ControlHost(), before, scale_);
  // Moved by the window, the children told nobody: the pair's shape follows them here.
  if (companion_ != nullptr) ReshapeCompanion();
  if (!skin_.empty()) SetSkin(Bitmap(skin_));
  for (const auto& [tool_id, client] : tools_) MoveTool(tool_id, client);
  InvalidateAll();
}

void Win32Window::Show(int show_command) {
  if (main_ == nullptr) return;
  if (companion_ != nullptr && show_command == kSwHide) ShowWindow(companion_, SW_HIDE);
  const bool was_visible = IsWindowVisible(main_) != FALSE;
  // The pair's picture is there before it shows.
  if (!was_visible && show_command != kSwHide && kind_ == WindowKind::kSkinned) PushFrame();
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
  if (kind_ == WindowKind::kSkinned) {
    SchedulePush();
    return;
  }
  RECT area = RectFrom(scale_.ToDevice(client));
  // Wide enough for a scale that puts the edges between device pixels.
  InflateRect(&area, 1, 1);
  InvalidateRect(main_, &area, FALSE);
}

void Win32Window::InvalidateAll() {
  if (kind_ == WindowKind::kSkinned) {
    SchedulePush();
  } else {
    InvalidateRect(main_, nullptr, FALSE);
  }
}

// Pushes are made when the loop next looks, once for any number of changes.
void Win32Window::SchedulePush() {
  if (frame_pending_ || main_ == nullptr) return;
  frame_pending_ = true;
  PostMessageW(main_, kPushFrameMessage, 0, 0);
}

void Win32Window::SetSkin(const Bitmap& picture) {
  skin_ = picture;
  if (skin_.empty() || main_ == nullptr) return;
  const Rect whole = {0, 0, skin_.width, skin_.height};
  const Size device = scale_.ToDevice(Size{skin_.width, skin_.height});
  if (kind_ == WindowKind::kSkinned) {
    device_skin_ = scale_ == DpiScale() ? skin_ : SmoothlyScaled(skin_, whole, device);
  }
  PlacePair({0, 0, device.width, device.height}, SWP_NOMOVE);
  if (kind_ == WindowKind::kSkinned) {
    PushFrame();
  } else {
    InvalidateAll();
  }
}

// The skin with the core's painting over it goes to the screen as one picture, so that soft
// edges and captions blend with the skin's own pixels; moving the window moves what was pushed.
void Win32Window::PushFrame() {
  frame_pending_ = false;
  const PremultipliedDib frame(device_skin_, {0, 0, device_skin_.width, device_skin_.height});
  if (frame.empty()) return;
  HDC screen = GetDC(nullptr);
  HDC source = CreateCompatibleDC(screen);
  if (source != nullptr) {
    HGDIOBJ previous = SelectObject(source, frame.bitmap());
    PaintOpaqueOver(source, frame);
    RECT bounds = {};
    GetWindowRect(main_, &bounds);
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

// The core paints on the frame. GDI's fills and text leave the alpha of what they draw at 0,
// which the pushed picture would take for clear: a pixel they changed to alpha 0 was drawn
// opaque. (AlphaBlend keeps the alpha right.)
void Win32Window::PaintOpaqueOver(HDC dc, const PremultipliedDib& frame) {
  DIBSECTION section = {};
  if (GetObjectW(frame.bitmap(), sizeof(section), &section) != sizeof(section)) return;
  auto* bits = static_cast<uint32_t*>(section.dsBm.bmBits);
  const size_t count =
      static_cast<size_t>(frame.size().width) * static_cast<size_t>(frame.size().height);
  const std::vector<uint32_t> before(bits, bits + count);
  {
    GdiPainter painter(dc, scale_);
    events_.OnPaint(painter, {0, 0, skin_.width, skin_.height});
  }
  GdiFlush();
  for (size_t i = 0; i < count; ++i) {
    if (bits[i] != before[i] && (bits[i] >> 24) == 0) bits[i] |= 0xFF000000u;
  }
}

// The companion shows only its children (pages and controls): everywhere else the layered
// window, with the core's painting, is seen and takes the mouse. A shape, not a colour key,
// so that no pixel of a page is ever a hole.
void Win32Window::ReshapeCompanion() {
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  if (shape == nullptr) return;
  for (HWND child = GetWindow(companion_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, companion_, reinterpret_cast<POINT*>(&rect), 2);
    HRGN part = CreateRectRgnIndirect(&rect);
    if (part == nullptr) continue;
    CombineRgn(shape, shape, part, RGN_OR);
    DeleteObject(part);
  }
  // The system owns the shape from here on.
  if (!SetWindowRgn(companion_, shape, TRUE)) DeleteObject(shape);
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
  resizing_for_core_ = resize;
  SendMessageW(main_, WM_SYSCOMMAND, command, MAKELPARAM(pointer.x, pointer.y));
  resizing_for_core_ = false;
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
    SetCapture(last_input_ != nullptr ? last_input_ : ControlHost());
  } else if (IsOurs(GetCapture())) {
    releasing_capture_ = true;
    ReleaseCapture();
    releasing_capture_ = false;
  }
}

HWND Win32Window::Tooltip() {
  if (tooltip_ != nullptr || ControlHost() == nullptr) return tooltip_;
  static const bool initialised = [] {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)initialised;
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, ControlHost(), nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  return tooltip_;
}

TTTOOLINFOW Win32Window::ToolInfo(int tool_id, const Rect& client, wchar_t* text) const {
  // The size every version of the common controls takes: comctl32 5 refuses the larger one.
  TTTOOLINFOW tool = {};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_SUBCLASS;
  // The window that takes the mouse over the core's painting.
  tool.hwnd = main_;
  tool.uId = static_cast<UINT_PTR>(tool_id);
  tool.rect = RectFrom(scale_.ToDevice(client));
  tool.lpszText = text;
  return tool;
}

void Win32Window::MoveTool(int tool_id, const Rect& client) {
  TTTOOLINFOW tool = ToolInfo(tool_id, client, nullptr);
  if (tooltip_ != nullptr)
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Win32Window::SetTooltip(int tool_id, const Rect& client, const std::string& text) {
  HWND tooltip = Tooltip();
  if (tooltip == nullptr) return;
  std::wstring wide = WidenForDisplay(text);
  TTTOOLINFOW tool = ToolInfo(tool_id, client, wide.data());
  const bool known = tools_.count(tool_id) != 0;
  if (text.empty()) {
    if (known) SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    tools_.erase(tool_id);
  } else if (known) {
    MoveTool(tool_id, client);
    SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    tools_[tool_id] = client;
  } else if (SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE) {
    tools_[tool_id] = client;
  }
}

template <typename Child>
Child Win32Window::WithShapeKept(Child child) {
  if (companion_ != nullptr) ReshapeCompanion();
  return child;
}

// On the window that shows the core's controls: a page in the layered window itself would not
// be drawn, its content being pushed.
std::unique_ptr<WebView> Win32Window::CreateWebView(const WebViewSpec& spec,
                                                    WebViewEvents& events) {
  return WithShapeKept(WebBrowserHost::Create(ControlHost(), spec, events));
}

std::unique_ptr<Control> Win32Window::CreateControl(const ControlSpec& spec,
                                                    ControlEvents& events) {
  return WithShapeKept(Win32Control::Create(ControlHost(), spec, events));
}

std::unique_ptr<Panel> Win32Window::CreatePanel(const PanelSpec& spec) {
  return WithShapeKept(Win32Panel::Create(ControlHost(), spec));
}

// System keys keep their system meaning: Alt+F4 closes through the system's close, Alt+Space
// opens the system menu.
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
  // The pair's painting is pushed (PushFrame); the companion shows only its children.
  if (dc != nullptr && kind_ == WindowKind::kPainted && area.right > area.left &&
      area.bottom > area.top) {
    BackBuffer buffer(dc, area);
    GdiPainter painter(buffer.dc(), scale_);
    const Rect dirty = scale_.CoveringLogical(RectFrom(area));
    painter.Fill(dirty, kPaintedBackground);
    if (!skin_.empty()) {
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
  POINT screen = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  const Point client = scale_.ToLogical(Point{screen.x, screen.y});
  ClientToScreen(hwnd, &screen);
  const MouseEvent event = {.action = what.action,
                            .button = what.button,
                            .client = client,
                            .screen = scale_.ToLogical(Point{screen.x, screen.y}),
                            .modifiers = {.shift = (wparam & MK_SHIFT) != 0,
                                          .control = (wparam & MK_CONTROL) != 0,
                                          .alt = GetKeyState(VK_MENU) < 0}};
  events_.OnMouse(event);
}

void Win32Window::ReportNonClientDoubleClick(LPARAM lparam) {
  const Point screen = scale_.ToLogical(Point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
  const Rect bounds = Bounds();
  const MouseEvent event = {.action = MouseAction::kDoubleClick,
                            .button = MouseButton::kLeft,
                            .client = {screen.x - bounds.left, screen.y - bounds.top},
                            .screen = screen,
                            .modifiers = ModifiersNow()};
  events_.OnMouse(event);
}

// Going from one window of the pair onto the other, or staying on one, is no leave.
void Win32Window::MouseLeft(HWND hwnd) {
  if (leave_tracked_ == hwnd) leave_tracked_ = nullptr;
  POINT pointer = {};
  GetCursorPos(&pointer);
  const HWND under = WindowFromPoint(pointer);
  if (IsOurs(under)) return;
  MouseEvent leave;
  leave.action = MouseAction::kLeave;
  events_.OnMouse(leave);
}

// The core holds a drag where it likes; the pair goes there together, and the system's own
// move of the layered window then finds it in place.
LRESULT Win32Window::MovingTo(LPARAM lparam) {
  const LRESULT answer = OfferRect(lparam, &WindowEvents::OnMoving, events_, scale_);
  if (companion_ != nullptr) PlacePair(RectFrom(*reinterpret_cast<RECT*>(lparam)), SWP_NOSIZE);
  return answer;
}

// Maximize and restore are the core's: a window the system maximized would have the core's
// frame and state buttons on a window of another size. A lone Alt or F10 would put a window
// without a menu bar into menu mode, which takes the next key from the page; Alt+Space still
// opens the system menu.
bool Win32Window::TakeSystemCommand(HWND hwnd, WPARAM command, LPARAM lparam) {
  switch (command & 0xFFF0) {
    case SC_MAXIMIZE:
      if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
      events_.OnMaximizeRequested();
      return true;
    case SC_RESTORE:
      // Back from the taskbar is the system's.
      if (IsIconic(hwnd)) return false;
      events_.OnRestoreRequested();
      return true;
    case SC_KEYMENU:
      return lparam == 0;
    default:
      return false;
  }
}

// The system sets its menu's items from its own state, in which the window is never
// maximized: the items follow the core's instead, as a maximized or full-screen window has them.
void Win32Window::ShowCoreStateIn(HMENU menu) {
  if (menu == nullptr || IsIconic(main_)) return;
  const WindowState state = events_.State();
  const bool normal = state == WindowState::kNormal;
  const LONG_PTR style = GetWindowLongPtrW(main_, GWL_STYLE);
  const auto enable = [menu](UINT command, bool enabled) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  };
  enable(SC_RESTORE, state == WindowState::kMaximized);
  enable(SC_MOVE, normal);
  enable(SC_SIZE, normal && (style & WS_THICKFRAME) != 0);
  enable(SC_MAXIMIZE, normal && (style & WS_MAXIMIZEBOX) != 0);
}

void Win32Window::TakeBackMaximize() {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  if (!GetWindowPlacement(main_, &placement)) return;
  placement.flags = 0;
  placement.showCmd = SW_SHOWNOACTIVATE;
  SetWindowPlacement(main_, &placement);
  events_.OnMaximizeRequested();
}

// Moves and sizes are told after the fact, whoever made them, each change once.
void Win32Window::PositionChanged() {
  if (IsIconic(main_)) return;
  const Rect now = Bounds();
  const Rect before = reported_;
  if (companion_ != nullptr) {
    RECT device = {};
    GetWindowRect(main_, &device);
    PlaceWindow(companion_, RectFrom(device), SWP_NOSIZE);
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
    if (focus != nullptr && IsChild(ControlHost(), focus)) focus_before_deactivation_ = focus;
  } else if (state == WA_ACTIVE && focus_before_deactivation_ != nullptr &&
             IsChild(ControlHost(), focus_before_deactivation_)) {
    SetFocus(focus_before_deactivation_);
  }
}

void Win32Window::ReportFocusLost(HWND gaining) {
  if (FromTopLevel(gaining) != this) events_.OnFocusLost();
}

}  // namespace launcher::platform::win32_backend
