/*
 * Runs GTK against a private X server and gives tests the means to drive the loop and see what
 * came of it. An environment registered with gtest brings the display up before any test, and
 * Session() hands it out. Nearly all waiting goes through PumpUntil, so GTK events are handled on
 * the test's own thread while it waits. The recorders store each callback's data, then let a
 * test's function or list decide the answer. PageWindow joins a window, a web view, a bridge and a
 * loopback server, whose own threads are why its request list is locked.
 */
#include "ui_test_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "linux/gtk_support.h"
#include "support/temp_dir.h"

// GTK, GLib and WebKit keep memory until the process ends; the e2e tests' list names them.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0";
}

namespace launcher::testing {

namespace {

// One X session per test process, up before GTK connects to it. Its own home keeps WebKit's
// cache and data away from the real one.
class XSession : public ::testing::Environment {
 public:
  // The variables must be set before InitGtkOnX11, since GTK and GLib read them while starting and
  // keep what they found.
  void SetUp() override {
    home_ = std::make_unique<TempDir>();
    display_ = std::make_unique<XvfbDisplay>(
        XvfbOptions{.margin_left = kWorkArea.left, .margin_top = kWorkArea.top});
    setenv("DISPLAY", display_->name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("HOME", home_->path().c_str(), 1);
    setenv("XDG_CACHE_HOME", (*home_ / "cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (*home_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (*home_ / "config").c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // Classic scroll bars take room in the page, so a test can tell that there are none.
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    ASSERT_TRUE(platform::linux_backend::InitGtkOnX11());
  }
  // The display goes before the home directory, so the directory is still there while the X
  // session shuts down.
  void TearDown() override {
    display_.reset();
    home_.reset();
  }

  // Valid only between SetUp and TearDown; outside them the pointer is null.
  static XvfbDisplay& display() { return *display_; }

 private:
  static inline std::unique_ptr<XvfbDisplay> display_;
  std::unique_ptr<TempDir> home_;
};

// Runs during static initialisation, so the environment is registered before the tests start.
// gtest owns the object and deletes it.
[[maybe_unused]] const auto* const session = ::testing::AddGlobalTestEnvironment(new XSession);

}  // namespace

XvfbDisplay& Session() { return XSession::display(); }

// Handles everything already queued before each look at the condition, so `done` sees the effects
// of pending events. It is asked at least once, even with a limit of zero, and once more after the
// last sleep before the wait gives up.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
}

XWindowId AwaitWindow(const std::string& role) {
  XWindowId id = 0;
  PumpUntil([&] {
    // A zero wait here leaves the waiting to PumpUntil; blocking inside the lookup would stop the
    // loop that has to map the window.
    id = Session().FindByRole(role, 0ms);
    return id != 0;
  });
  return id;
}

void PumpFor(std::chrono::milliseconds span) {
  // A condition that never holds turns the limit into the length of the run.
  PumpUntil([] { return false; }, span);
}

uint32_t AwaitPixel(Point screen, uint32_t colour, std::chrono::milliseconds limit) {
  uint32_t seen = 0;
  PumpUntil(
      [&] {
        // Each try takes a fresh capture, as the screen may be repainted between tries.
        const Screenshot shot = Session().Capture();
        seen = shot.At(screen.x, screen.y);
        return Near(seen, colour);
      },
      limit);
  return seen;
}

Bitmap SolidBitmap(int width, int height, uint32_t pixel) {
  return {.width = width,
          .height = height,
          .has_alpha = true,
          .pixels = std::vector<uint32_t>(static_cast<size_t>(width * height), pixel)};
}

void RecordingWindow::OnPaint(platform::Painter& painter, const Rect& dirty) {
  ++paints;
  if (paint) paint(painter, dirty);
}

int RecordingWindow::OnHitTest(Point screen) {
  return hit_test ? hit_test(screen) : platform::kHtClient;
}

void RecordingWindow::OnMouse(const platform::MouseEvent& event) {
  // Stored before the hook runs, so a hook that looks at `mouse` finds the current event last.
  mouse.push_back(event);
  if (mouse_hook) mouse_hook(event);
}

bool RecordingWindow::OnKeyDown(const platform::KeyEvent& event) {
  keys.push_back(event);
  return key ? key(event) : false;
}

void RecordingWindow::OnMoving(Rect& bounds) {
  // The copy is taken before `moving` may change the rectangle. A proposed left of -95 stays -95
  // here even when the hook hands back 30.
  proposed_moves.push_back(bounds);
  if (moving) moving(bounds);
}

void RecordingWindow::OnSizing(Rect& bounds) {
  proposed_sizes.push_back(bounds);
  if (sizing) sizing(bounds);
}

std::vector<platform::MouseAction> RecordingWindow::Actions(platform::MouseButton button) const {
  std::vector<platform::MouseAction> actions;
  for (const platform::MouseEvent& event : mouse) {
    if (event.button == button) actions.push_back(event.action);
  }
  return actions;
}

// True cancels the navigation. Parts match anywhere in the address, and the first match returns,
// so an address with two matching parts is listed as cancelled once.
bool RecordingWebView::OnBeforeNavigate(const std::string& url, bool) {
  navigations.push_back(url);
  for (const std::string& part : cancel_containing) {
    if (url.find(part) != std::string::npos) {
      cancelled.push_back(url);
      return true;
    }
  }
  return false;
}

void RecordingWebView::OnDocumentComplete(const std::string& url, bool main_frame) {
  documents.push_back({url, main_frame});
}

bool RecordingWebView::Completed(const std::string& url_part, bool main_frame) const {
  for (const Document& document : documents) {
    if (document.main_frame == main_frame && document.url.find(url_part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

namespace {

// The map sorts by byte value, so MemberNames gives upper-case initials first: JsCallClient,
// Ro360Zedo, getGsName, getNewMsg.
const std::map<std::string, int> kMembers = {
    {"JsCallClient", 100}, {"getGsName", 101}, {"getNewMsg", 102}, {"Ro360Zedo", 103}};

}  // namespace

std::vector<std::string> RecordingBridge::MemberNames() const {
  std::vector<std::string> names;
  for (const auto& [name, id] : kMembers) names.push_back(name);
  return names;
}

std::optional<int> RecordingBridge::GetIdOfName(const std::string& name) {
  const auto found = kMembers.find(name);
  if (found == kMembers.end()) return std::nullopt;
  return found->second;
}

long RecordingBridge::Invoke(int dispatch_id, const std::vector<platform::ScriptValue>& arguments) {
  // Any id is recorded and answered with success; ids are not checked against kMembers.
  calls.push_back({dispatch_id, arguments});
  return platform::kSOk;
}

std::vector<std::string> RecordingBridge::Texts() const {
  std::vector<std::string> texts;
  for (const Call& call : calls) {
    std::string text;
    for (const platform::ScriptValue& argument : call.arguments) {
      if (!text.empty()) text += "|";
      text += argument.text;
    }
    // A call without arguments still adds an empty text, so indexes here match those in `calls`.
    texts.push_back(text);
  }
  return texts;
}

PageServer::PageServer() : server_(std::make_unique<httplib::Server>()) {
  // Called on the server's threads, hence the lock. The target keeps its query, which Hits cuts
  // off.
  server_->set_logger([this](const httplib::Request& request, const httplib::Response&) {
    std::lock_guard lock(mutex_);
    requests_.push_back(request.target);
  });
  // Binding comes before the thread starts, so the port is known and origin() works as soon as the
  // constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(1ms);
}

PageServer::~PageServer() {
  // stop() makes the listening call return; without it join() would wait forever.
  server_->stop();
  thread_.join();
}

void PageServer::Serve(const std::string& path, const std::string& body, const std::string& type,
                       const std::map<std::string, std::string>& headers) {
  // The handler keeps its own copies, because it runs long after the caller's strings may be gone.
  server_->Get(path, [body, type, headers](const httplib::Request&, httplib::Response& response) {
    for (const auto& [name, value] : headers) response.set_header(name, value);
    response.set_content(body, type);
  });
}

std::string PageServer::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> PageServer::Requests() const {
  // Returns a copy made under the lock, so callers can walk it while requests still arrive.
  std::lock_guard lock(mutex_);
  return requests_;
}

int PageServer::Hits(const std::string& path) const {
  int hits = 0;
  for (const std::string& target : Requests()) {
    // "/a?x=1" counts for "/a", "/ab" does not. Without a "?" find gives npos and the whole target
    // is compared.
    if (target.substr(0, target.find('?')) == path) ++hits;
  }
  return hits;
}

bool PageWindow::Open(platform::WindowSystem& system, const std::string& role,
                      const std::vector<std::string>& paths) {
  window = system.MakeWindow({.kind = platform::WindowKind::kPainted,
                              .role = role,
                              .title = role,
                              .bounds = {200, 200, 600, 500}},
                             events);
  window->Show(platform::kSwShow);
  window_id = AwaitWindow(role);
  if (window_id == 0) return false;
  view = window->CreateWebView({.bounds = {0, 0, 400, 300}}, page);
  if (view == nullptr) return false;
  // The page server listens on 127.0.0.1 over http.
  view->SetBridge(&bridge, {.host = "127.0.0.1", .subdomains = false, .allows_http = true});
  for (const std::string& path : paths) {
    // Taken before Navigate, so a path opened a second time waits for a new document and is not
    // satisfied by the earlier one.
    const size_t before = page.documents.size();
    view->Navigate(server.Url(path));
    if (!PumpUntil([&] { return page.documents.size() > before && page.Completed(path, true); })) {
      return false;
    }
  }
  // Focus is needed at two levels: the view within its window, then the window on the X server.
  view->Focus();
  return Session().Focus(window_id);
}

bool PageWindow::Told(const std::string& text) const {
  const std::vector<std::string> told = bridge.Texts();
  // The whole text must match: "a" is not found in a call recorded as "a|b".
  return std::find(told.begin(), told.end(), text) != told.end();
}

}  // namespace launcher::testing
