/*
 * Simulates a desktop in memory: the system makes windows, and windows make web views, controls
 * and panels, all owned by the caller while the fakes keep plain pointers for tests to find them.
 * Destructors take windows, web views and hooks out of those records, so the system must outlive
 * its windows and hooks. Bounds changes and posted work wait for RunPosted, which a test calls
 * itself or reaches through RunModal. Only the posted queue has a mutex; the rest expects one
 * thread.
 */
#include "support/fake/fake_window_system.h"

#include <algorithm>
#include <utility>

#include "platform/message_box.h"

namespace launcher::platform::fake {

FakeWindow::FakeWindow(FakeWindowSystem& system, const WindowSpec& spec, WindowEvents& events)
    : system_(system),
      spec_(spec),
      events_(events),
      title_(spec.title),
      bounds_(spec.bounds),
      reported_bounds_(spec.bounds) {
  // Listed at construction and erased in the destructor, so windows() holds no destroyed window.
  system_.windows_.push_back(this);
}

FakeWindow::~FakeWindow() { std::erase(system_.windows_, this); }

void FakeWindow::Show(int show_command) {
  shows_.push_back(show_command);
  // Hiding and minimising are recorded but raise no OnShown.
  if (show_command != kSwHide && show_command != kSwMinimize && show_command != kSwShowMinimized) {
    events_.OnShown();
  }
}

void FakeWindow::SetBounds(const Rect& bounds) {
  bounds_ = bounds;
  // Only marks the change. Several calls before RunPosted merge into one report, and setting the
  // old bounds again reports nothing.
  bounds_pending_ = true;
}

void FakeWindow::ReportBounds() {
  bounds_pending_ = false;
  const Rect before = reported_bounds_;
  // Updated before the handlers run, so a SetBounds made inside one counts as a new change, left
  // for the next RunPosted.
  reported_bounds_ = bounds_;
  // Position and size are compared apart: moving the left edge from 10 to 20 with the right edge
  // fixed changes both, so OnMoved comes first and OnResized follows.
  if (bounds_.left != before.left || bounds_.top != before.top) events_.OnMoved(bounds_);
  if (bounds_.Width() != before.Width() || bounds_.Height() != before.Height()) {
    events_.OnResized(bounds_);
  }
}

void FakeWindow::SetTooltip(int tool_id, const Rect& client, const std::string& text) {
  // An empty text removes the tool's tooltip; any other text replaces the rectangle and text
  // together.
  if (text.empty()) {
    tooltips_.erase(tool_id);
  } else {
    tooltips_[tool_id] = {client, text};
  }
}

std::unique_ptr<WebView> FakeWindow::CreateWebView(const WebViewSpec& spec, WebViewEvents& events) {
  if (web_views_fail_) return nullptr;
  return std::make_unique<FakeWebView>(*this, spec, events);
}

std::unique_ptr<Control> FakeWindow::CreateControl(const ControlSpec& spec, ControlEvents& events) {
  // The control receives the window's own map, which is where control() looks it up by ID.
  return std::make_unique<FakeControl>(spec, events, controls_);
}

std::unique_ptr<Panel> FakeWindow::CreatePanel(const PanelSpec& spec) {
  return std::make_unique<FakePanel>(spec, panels_);
}

FakeControl* FakeWindow::control(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

void FakeWindow::Mouse(MouseAction action, MouseButton button, Point client) {
  const MouseEvent event{.action = action,
                         .button = button,
                         .client = client,
                         .screen = {bounds_.left + client.x, bounds_.top + client.y},
                         .modifiers = {}};
  // Capture skips the core's hit test, so even a press over the frame goes to the core as a client
  // press.
  const int hit = captured_ ? kHtClient : events_.OnHitTest(event.screen);
  switch (action) {
    case MouseAction::kDown:
      if (hit == kHtClient) {
        pointer_inside_ = true;
        events_.OnMouse(event);
      } else if (button == MouseButton::kLeft) {
        BeginMoveOrResize(hit);
      }
      return;
    case MouseAction::kDoubleClick:
      // The core decides what a double click on its frame does.
      pointer_inside_ = hit == kHtClient;
      events_.OnMouse(event);
      return;
    case MouseAction::kLeave:
      pointer_inside_ = false;
      events_.OnMouse(event);
      return;
    case MouseAction::kMove:
    case MouseAction::kUp:
      // pointer_inside_ remembers whether the core thinks the pointer is over the client area, so
      // crossing onto the frame sends one leave and further moves there send nothing.
      if (DeliversPointer(client, hit)) {
        pointer_inside_ = true;
        events_.OnMouse(event);
      } else if (pointer_inside_) {
        // The pointer went from the client area onto the frame: the core hears it leave.
        pointer_inside_ = false;
        MouseEvent leave;
        leave.action = MouseAction::kLeave;
        events_.OnMouse(leave);
      }
      return;
  }
}

bool FakeWindow::DeliversPointer(Point client, int hit) const {
  const Rect area{0, 0, bounds_.Width(), bounds_.Height()};
  // Without capture both tests must pass: the core may call a point client area although it lies
  // outside the window's size.
  return captured_ || (hit == kHtClient && area.Contains(client));
}

Colour FakeWindowSystem::SystemColourOf(SystemColour colour) {
  switch (colour) {
    case SystemColour::kButtonFace:
      return MakeColour(0xF0, 0xF0, 0xF1);
    case SystemColour::kButtonText:
      return MakeColour(0x01, 0x02, 0x03);
    case SystemColour::kButtonHighlight:
      return MakeColour(0xFF, 0xFF, 0xFE);
    case SystemColour::kGrayText:
      return MakeColour(0x6D, 0x6D, 0x6E);
  }
  return 0;
}

int32_t FakeWindowSystem::MaxCharWidth(FontKind font) const {
  switch (font) {
    case FontKind::kMenu:
      return kMenuMaxCharWidth;
    case FontKind::kBoldGui:
      return kBoldGuiMaxCharWidth;
    case FontKind::kDeviceDefault:
      break;
  }
  return kDeviceDefaultMaxCharWidth;
}

std::unique_ptr<Window> FakeWindowSystem::MakeWindow(const WindowSpec& spec, WindowEvents& events) {
  // A scripted failure returns before the spec is recorded, so made_windows() lists only windows
  // that were really made.
  if (windows_fail_) return nullptr;
  made_windows_.push_back(spec);
  auto window = std::make_unique<FakeWindow>(*this, spec, events);
  // The flag is copied here, so changing it on the system later leaves existing windows as they
  // are.
  window->set_web_views_fail(web_views_fail_);
  return window;
}

// Nothing blocks: the script runs to its end, then posted work runs, and only then is the result
// read, so an EndModal from either counts. The window must be a FakeWindow, as the cast is
// unchecked.
int FakeWindowSystem::RunModal(Window& window) {
  auto& fake = static_cast<FakeWindow&>(window);
  fake.Show(kSwShow);
  if (modal_script_) modal_script_(fake);
  RunPosted();
  // Searched from the newest call: results 1 and then 2 for this window return 2. Without a call
  // for it the result is -1.
  const auto ended = std::find_if(end_modal_calls_.rbegin(), end_modal_calls_.rend(),
                                  [&](const EndModalCall& call) { return call.window == &window; });
  return ended == end_modal_calls_.rend() ? -1 : ended->result;
}

void FakeWindowSystem::EndModal(Window& window, int result) {
  end_modal_calls_.push_back({&window, result});
}

int FakeWindowSystem::ShowMessageBox(Window* owner, const std::string& text,
                                     const std::string& caption, unsigned flags) {
  message_boxes_.push_back({owner, text, caption, flags});
  // The box is recorded either way; queued answers are used up from the front, one for each box.
  if (answers_.empty()) return kIdOk;
  const int answer = answers_.front();
  answers_.erase(answers_.begin());
  return answer;
}

bool FakeWindowSystem::OpenInBrowser(const std::string& address) {
  opened_addresses_.push_back(address);
  return true;
}

int FakeWindowSystem::StartTimer(unsigned interval_ms, std::function<void()> tick) {
  // IDs start at 1 and are not reused after StopTimer, so an old ID cannot fire a newer timer.
  const int id = next_timer_id_++;
  timers_[id] = {interval_ms, std::move(tick)};
  return id;
}

void FakeWindowSystem::StopTimer(int timer_id) { timers_.erase(timer_id); }

void FakeWindowSystem::FireTimer(int timer_id) {
  // The interval is only stored. Firing leaves the timer in place, so it can fire again until
  // stopped; an unknown ID does nothing.
  const auto timer = timers_.find(timer_id);
  if (timer == timers_.end()) return;
  // A tick may stop its own timer, as on the real systems.
  const std::function<void()> tick = timer->second.tick;
  tick();
}

void FakeWindowSystem::PostToUiThread(std::function<void()> work) {
  std::lock_guard lock(posted_mutex_);
  posted_.push_back(std::move(work));
}

size_t FakeWindowSystem::RunPosted() {
  // A window may go while another's change is told: each is looked up again.
  for (FakeWindow* window : std::vector<FakeWindow*>(windows_)) {
    // The membership test comes first because a pointer from the copied list may belong to a
    // window an earlier handler destroyed.
    if (std::ranges::find(windows_, window) != windows_.end() && window->bounds_pending_) {
      window->ReportBounds();
    }
  }
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(posted_mutex_);
    // Takes the whole batch and frees the lock before running it. Work may therefore post more
    // without deadlock; what it adds waits for the next run and is not in the returned count.
    work.swap(posted_);
  }
  for (const auto& item : work) item();
  return work.size();
}

size_t FakeWindowSystem::posted_count() const {
  std::lock_guard lock(posted_mutex_);
  return posted_.size();
}

FakeWindow* FakeWindowSystem::window(const std::string& role) const {
  const auto found = std::find_if(windows_.begin(), windows_.end(), [&](const FakeWindow* window) {
    return window->spec().role == role;
  });
  return found == windows_.end() ? nullptr : *found;
}

// A live hot key or tray icon: the system forgets it when the core lets it go.
class FakeWindowSystem::Hook final : public HotKey, public TrayIcon {
 public:
  // The slot is the system's hot_key_ or tray_ pointer, so whether it is null tells whether the
  // object the core owns is still alive.
  explicit Hook(Hook*& slot) : slot_(slot) { slot_ = this; }
  ~Hook() override { slot_ = nullptr; }
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;

 private:
  Hook*& slot_;
};

std::unique_ptr<HotKey> FakeWindowSystem::RegisterHotKey(const Modifiers& modifiers,
                                                         int virtual_key,
                                                         std::function<void()> pressed) {
  // When the key is taken, the earlier key, modifiers and callback stay untouched.
  if (hot_key_taken_) return nullptr;
  hot_key_modifiers_ = modifiers;
  hot_key_virtual_key_ = virtual_key;
  hot_key_pressed_ = std::move(pressed);
  return std::make_unique<Hook>(hot_key_);
}

std::unique_ptr<TrayIcon> FakeWindowSystem::AddTrayIcon(const std::string& tip,
                                                        std::function<void()> clicked) {
  if (without_tray_) return nullptr;
  tray_tip_ = tip;
  tray_clicked_ = std::move(clicked);
  return std::make_unique<Hook>(tray_);
}

void FakeWindowSystem::PressHotKey() {
  // The callback remains stored after the core releases the hot key, so the pointer decides
  // whether a press counts.
  if (hot_key_ != nullptr) hot_key_pressed_();
}

void FakeWindowSystem::ClickTrayIcon() {
  // The same rule as for the hot key: a click after the icon has gone does not reach the stored
  // callback.
  if (tray_ != nullptr) tray_clicked_();
}

}  // namespace launcher::platform::fake
