#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/window.h"
#include "platform/window_system.h"
#include "support/xvfb_display.h"

namespace httplib {
class Server;
}

namespace launcher::testing {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;

// The X session of this test process, started before GTK: Xvfb at 1024 x 768 with openbox,
// whose margins leave the work area below.
XvfbDisplay& Session();
inline constexpr Rect kWorkArea = {30, 40, 1024, 768};

// Runs the user-interface loop until `done` holds or `limit` has passed.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s);
// The top-level window of that role once it is on the screen, 0 when it does not come.
XWindowId AwaitWindow(const std::string& role);
// Runs the loop for a while, for what must settle without a sign of its own.
void PumpFor(std::chrono::milliseconds span);

// Pixels of the screen as 0xRRGGBB.
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kBlue = 0x0000FF;
// Waits until the screen shows `colour` at the point; the last colour seen when it does not.
uint32_t AwaitPixel(Point screen, uint32_t colour, std::chrono::milliseconds limit = 10s);

// A picture of straight-alpha 0xAARRGGBB pixels, all `pixel`.
Bitmap SolidBitmap(int width, int height, uint32_t pixel);

// What a window tells the core, kept; the core's part played by the functions a test sets.
struct RecordingWindow : platform::WindowEvents {
  std::function<void(platform::Painter&, const Rect&)> paint;
  std::function<int(Point)> hit_test;
  std::function<bool(const platform::KeyEvent&)> key;
  std::function<void(Rect&)> moving;
  std::function<void(Rect&)> sizing;
  std::function<void(const platform::MouseEvent&)> mouse_hook;

  std::vector<platform::MouseEvent> mouse;
  std::vector<platform::KeyEvent> keys;
  std::vector<Rect> proposed_moves;
  std::vector<Rect> proposed_sizes;
  int paints = 0;
  int close_requests = 0;

  void OnPaint(platform::Painter& painter, const Rect& dirty) override;
  int OnHitTest(Point screen) override;
  void OnMouse(const platform::MouseEvent& event) override;
  bool OnKeyDown(const platform::KeyEvent& event) override;
  void OnMoving(Rect& bounds) override;
  void OnSizing(Rect& bounds) override;
  void OnCloseRequested() override { ++close_requests; }

  std::vector<platform::MouseAction> Actions(platform::MouseButton button) const;
};

struct RecordingWebView : platform::WebViewEvents {
  struct Document {
    std::string url;
    bool main_frame = false;
    friend bool operator==(const Document&, const Document&) = default;
  };
  std::vector<std::string> cancel_containing;  // navigations whose address has one are cancelled
  std::vector<std::string> navigations;
  std::vector<std::string> cancelled;
  std::vector<Document> documents;
  std::vector<std::string> new_windows;

  bool OnBeforeNavigate(const std::string& url, bool main_frame) override;
  void OnDocumentComplete(const std::string& url, bool main_frame) override;
  void OnNewWindow(const std::string& url) override { new_windows.push_back(url); }
  bool Completed(const std::string& url_part, bool main_frame) const;
};

// window.external with the four members of the game's pages.
struct RecordingBridge : platform::ScriptBridge {
  struct Call {
    int id = 0;
    std::vector<platform::ScriptValue> arguments;
  };
  std::vector<Call> calls;

  std::vector<std::string> MemberNames() const override;
  std::optional<int> GetIdOfName(const std::string& name) override;
  long Invoke(int dispatch_id, const std::vector<platform::ScriptValue>& arguments) override;
  // The string arguments of the calls so far, one text per call joined by "|".
  std::vector<std::string> Texts() const;
};

// A web server on a loopback port of its own (so each is an origin of its own), serving the
// pages a test gives it and keeping every request.
class PageServer {
 public:
  PageServer();
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  void Serve(const std::string& path, const std::string& body,
             const std::string& type = "text/html; charset=utf-8",
             const std::map<std::string, std::string>& headers = {});
  std::string origin() const;  // "http://127.0.0.1:PORT"
  std::string Url(const std::string& path) const { return origin() + path; }
  std::vector<std::string> Requests() const;  // path and query of each, in order
  int Hits(const std::string& path) const;    // requests of the path, any query

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

// A painted window with one real web view over its client area, the recording bridge as the
// trusted server's window.external: the pages a test serves, opened one after the other.
struct PageWindow {
  PageServer server;
  RecordingWindow events;
  RecordingWebView page;
  RecordingBridge bridge;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::WebView> view;
  XWindowId window_id = 0;

  // Shows the window, opens each of `paths` in turn until it completes, then gives the page the
  // keyboard focus; false when something of it did not happen.
  bool Open(platform::WindowSystem& system, const std::string& role,
            const std::vector<std::string>& paths);
  // Whether the page has told window.external `text` (a call's arguments joined by "|").
  bool Told(const std::string& text) const;
};

}  // namespace launcher::testing
