/*
 * Runs the UI thread's message loop and gives the core its windows, modal runs, timers, screen
 * facts, message boxes and browser launching. One message-only window receives both timer ticks
 * and the mailbox's wake message, and Handle turns them into calls, so neither happens unless some
 * loop on this thread is dispatching messages. RunModal nests such a loop around PumpOne until
 * EndModal marks that window's record or the thread is told to quit. Screen sizes and positions
 * leave here in logical pixels, converted at the system's scale.
 */
#include "win32/win32_window_system.h"

#include <shellapi.h>
#include <wininet.h>

#include <utility>

#include "win32/desktop_hooks.h"
#include "win32/gdi_painter.h"
#include "win32/ui_mailbox.h"
#include "win32/web_browser_host.h"
#include "win32/wide_text.h"
#include "win32/win32_window.h"

namespace launcher::platform::win32_backend {

namespace {

int SystemColourIndex(SystemColour colour) {
  switch (colour) {
    case SystemColour::kButtonFace:
      return COLOR_BTNFACE;
    case SystemColour::kButtonText:
      return COLOR_BTNTEXT;
    case SystemColour::kButtonHighlight:
      return COLOR_BTNHIGHLIGHT;
    case SystemColour::kGrayText:
      return COLOR_GRAYTEXT;
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return COLOR_BTNTEXT;
}

}  // namespace

// Text that cannot be widened, is empty or does not parse as a URL gives false. An ftp address
// parses but is refused by its scheme.
bool IsWebAddress(const std::string& address) {
  const std::optional<std::wstring> wide = Widen(address);
  if (!wide || wide->empty()) return false;
  wchar_t host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
  URL_COMPONENTSW parts = {};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  // The length goes in as the buffer's capacity and comes back as the number of characters copied,
  // which the last test reads. A host too long for the buffer makes the call fail, so the address
  // is refused.
  parts.dwHostNameLength = static_cast<DWORD>(std::size(host));
  if (!InternetCrackUrlW(wide->c_str(), static_cast<DWORD>(wide->size()), 0, &parts)) return false;
  return (parts.nScheme == INTERNET_SCHEME_HTTP || parts.nScheme == INTERNET_SCHEME_HTTPS) &&
         parts.dwHostNameLength > 0;
}

Win32WindowSystem::Win32WindowSystem()
    : services_(MessageWindow::Kind::kMessageOnly, L"ui services",
                [this](UINT message, WPARAM wparam, LPARAM) { return Handle(message, wparam); }) {
  // Work posted from other threads needs this window's handle for its wake message, so the mailbox
  // opens only once services_ exists. That member is declared last, so the maps Handle reads are
  // built before it and destroyed after it.
  UiMailbox::Instance().Open(services_.hwnd());
}

Win32WindowSystem::~Win32WindowSystem() {
  UiMailbox::Instance().Close();
  // The members are still alive in the destructor's body, so the handle these timers belong to can
  // still be used.
  for (const auto& [id, tick] : timers_) KillTimer(services_.hwnd(), id);
}

// An empty result means the message was not dealt with here.
std::optional<LRESULT> Win32WindowSystem::Handle(UINT message, WPARAM wparam) {
  if (message == UiMailbox::kWakeMessage) {
    UiMailbox::Instance().RunPending();
    return 0;
  }
  if (message == WM_TIMER) {
    const auto found = timers_.find(wparam);
    // KillTimer leaves a WM_TIMER already in the queue, so a tick can arrive for a timer that
    // StopTimer has erased; it is swallowed.
    if (found == timers_.end()) return 0;
    // Held here, so a tick may stop its own timer.
    const std::shared_ptr<std::function<void()>> tick = found->second;
    (*tick)();
    return 0;
  }
  return std::nullopt;
}

std::unique_ptr<Window> Win32WindowSystem::MakeWindow(const WindowSpec& spec,
                                                      WindowEvents& events) {
  auto window = std::make_unique<Win32Window>(spec, events);
  if (!window->valid()) return nullptr;
  return window;
}

bool Win32WindowSystem::PumpOne() {
  MSG message = {};
  // Waits for a message to any window of this thread. Zero means WM_QUIT and -1 an error; both
  // return false, but only a quit is posted again, so that nested loops unwind one after another.
  const BOOL got = GetMessageW(&message, nullptr, 0, 0);
  if (got == 0 || got == -1) {
    // The quit goes on to the loop outside this one.
    if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  // The core's keys first, then the page's: its control sees the keys a dialog's loop would
  // otherwise eat or never turn into page actions (Tab, Delete, Ctrl+C).
  if (Win32Window::PreTranslateKey(message) || WebBrowserHost::TranslateKey(message)) return true;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

int Win32WindowSystem::RunModal(Window& window) {
  // Finds the record an earlier EndModal left, or makes a fresh one. If the run has already ended,
  // the window is not shown and the stored result is returned at once. The reference stays good
  // while nested runs add or erase other windows' entries, as std::map does not move its elements.
  ModalRun& run = modal_runs_[&window];
  if (!run.ended) {
    window.Show(kSwShow);
    while (!run.ended && PumpOne()) {
    }
  }
  const int result = run.result;
  // Without this the next run of the same window would find ended still set. A run cut short by a
  // quit returns the default 0.
  modal_runs_.erase(&window);
  return result;
}

// The loop looks at the flag once the message it is handling has been handled; the wake
// message makes sure there is one.
void Win32WindowSystem::EndModal(Window& window, int result) {
  ModalRun& run = modal_runs_[&window];
  run.ended = true;
  run.result = result;
  // GetMessageW delivers sent messages without returning, so an end called from inside one would
  // otherwise leave the loop waiting.
  PostMessageW(services_.hwnd(), WM_NULL, 0, 0);
}

namespace {

// The primary monitor goes first.
BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM into) {
  MONITORINFO info = {};
  // GetMonitorInfoW fails unless the size is filled in first.
  info.cbSize = sizeof(info);
  // TRUE carries on the enumeration, so a monitor that cannot be read is merely left out.
  if (!GetMonitorInfoW(handle, &info)) return TRUE;
  auto& list = *reinterpret_cast<std::vector<Monitor>*>(into);
  const RECT& screen = info.rcMonitor;
  const RECT& work = info.rcWork;
  // In the core's logical pixels, as the windows' bounds are.
  const DpiScale scale = DpiScale::OfSystem();
  const Monitor monitor{
      .screen = scale.ToLogical(Rect{screen.left, screen.top, screen.right, screen.bottom}),
      .work_area = scale.ToLogical(Rect{work.left, work.top, work.right, work.bottom})};
  // Enumeration order is otherwise kept: B, A, C with A primary becomes A, B, C.
  if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
    list.insert(list.begin(), monitor);
  } else {
    list.push_back(monitor);
  }
  return TRUE;
}

}  // namespace

std::vector<Monitor> Win32WindowSystem::Monitors() const {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  // Callers get at least one monitor: if none was listed, the primary screen's size serves as both
  // screen and work area.
  if (monitors.empty()) {
    const Rect screen = DpiScale::OfSystem().ToLogical(
        Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    monitors.push_back({.screen = screen, .work_area = screen});
  }
  return monitors;
}

std::optional<Point> Win32WindowSystem::PointerPosition() const {
  POINT at = {};
  if (!GetCursorPos(&at)) return std::nullopt;
  return DpiScale::OfSystem().ToLogical(Point{at.x, at.y});
}

Colour Win32WindowSystem::GetSystemColour(SystemColour colour) const {
  return GetSysColor(SystemColourIndex(colour));
}

int32_t Win32WindowSystem::MaxCharWidth(FontKind font) const {
  HDC screen = GetDC(nullptr);
  // A fresh context holds its default font; any other is chosen into it.
  const DpiScale scale = DpiScale::OfSystem();
  HFONT made = font == FontKind::kDeviceDefault ? nullptr : MakeSystemFont(font, scale.dpi());
  HGDIOBJ previous = made != nullptr ? SelectObject(screen, made) : nullptr;
  TEXTMETRICW metrics = {};
  GetTextMetricsW(screen, &metrics);
  // A font must not be deleted while selected into a context, so the old one goes back first.
  if (previous != nullptr) SelectObject(screen, previous);
  if (made != nullptr) DeleteObject(made);
  ReleaseDC(nullptr, screen);
  return scale.ToLogical(metrics.tmMaxCharWidth);
}

int Win32WindowSystem::ShowMessageBox(Window* owner, const std::string& text,
                                      const std::string& caption, unsigned flags) {
  // A null owner casts to null, and the box then has no owner.
  auto* window = dynamic_cast<Win32Window*>(owner);
  const HWND owner_hwnd = window != nullptr ? window->hwnd() : nullptr;
  // The box disables its owner; the companion, a window of its own, is kept from clicks too.
  const HWND companion = window != nullptr ? window->companion() : nullptr;
  if (companion != nullptr) EnableWindow(companion, FALSE);
  // The box runs its own message loop, so timers and posted work keep running before this returns.
  const int answer = MessageBoxW(owner_hwnd, WidenForDisplay(text).c_str(),
                                 WidenForDisplay(caption).c_str(), flags);
  if (companion != nullptr) EnableWindow(companion, TRUE);
  return answer;
}

// Anything else given to the shell could start a program ("_blank" finds _blank.exe or
// _blank.bat in the current folder) or open a local file.
bool Win32WindowSystem::OpenInBrowser(const std::string& address) {
  if (!IsWebAddress(address)) return false;
  // IsWebAddress has widened this same text successfully, so the optional holds a value.
  const std::optional<std::wstring> wide = Widen(address);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success as a value above 32; 2, for a file not found, gives false.
  return result > 32;
}

int Win32WindowSystem::StartTimer(unsigned interval_ms, std::function<void()> tick) {
  // Ids start at 1, leaving 0 to mean failure, and are not reused, so a late tick of a stopped
  // timer cannot reach a newer one.
  const UINT_PTR id = next_timer_id_++;
  if (SetTimer(services_.hwnd(), id, interval_ms, nullptr) == 0) return 0;
  timers_[id] = std::make_shared<std::function<void()>>(std::move(tick));
  return static_cast<int>(id);
}

void Win32WindowSystem::StopTimer(int timer_id) {
  const auto found = timers_.find(static_cast<UINT_PTR>(timer_id));
  // An unknown id, including the 0 of a failed start, does nothing.
  if (found == timers_.end()) return;
  KillTimer(services_.hwnd(), found->first);
  timers_.erase(found);
}

std::unique_ptr<HotKey> Win32WindowSystem::RegisterHotKey(const Modifiers& modifiers,
                                                          int virtual_key,
                                                          std::function<void()> pressed) {
  return Win32HotKey::Register(modifiers, virtual_key, std::move(pressed));
}

std::unique_ptr<TrayIcon> Win32WindowSystem::AddTrayIcon(const std::string& tip,
                                                         std::function<void()> clicked) {
  auto icon = std::make_unique<Win32TrayIcon>(tip, std::move(clicked));
  if (icon->hwnd() == nullptr) return nullptr;
  return icon;
}

void Win32WindowSystem::PostToUiThread(std::function<void()> work) {
  UiMailbox::Instance().Post(std::move(work));
}

}  // namespace launcher::platform::win32_backend
