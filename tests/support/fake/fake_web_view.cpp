/*
 * Stands in for a browser view: calls from the core update the current state and append a line of
 * text to one log, while the Fire methods pass page events to the core's WebViewEvents. The view
 * enters its owner window's list when built and leaves it when destroyed, handing its log over, so
 * the owner must outlive it.
 */
#include "support/fake/fake_web_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/fake/fake_window_system.h"

namespace launcher::platform::fake {
namespace {

std::string RectText(const Rect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

}  // namespace

FakeWebView::FakeWebView(FakeWindow& owner, const WebViewSpec& spec, WebViewEvents& events)
    : owner_(owner), spec_(spec), events_(events), bounds_(spec.bounds) {
  owner_.web_views_.push_back(this);
}

FakeWebView::~FakeWebView() {
  // firing_ is set while a Fire method is inside the core's handler. Going on would let that
  // method write to a destroyed object when the handler returns, so the test stops with a message
  // instead.
  if (firing_) {
    std::fputs("FakeWebView destroyed from inside its own event\n", stderr);
    std::abort();
  }
  std::erase(owner_.web_views_, this);
  // The window keeps the log because a test can no longer ask the view for it.
  owner_.destroyed_web_view_logs_.push_back(log_);
}

void FakeWebView::Navigate(const std::string& url) {
  navigations_.push_back(url);
  log_.push_back("navigate " + url);
}

void FakeWebView::SetBounds(const Rect& client) {
  bounds_ = client;
  log_.push_back("bounds " + RectText(client));
}

void FakeWebView::SetRedraw(bool on) {
  redraw_ = on;
  log_.push_back(on ? "redraw on" : "redraw off");
}

void FakeWebView::SetBridge(ScriptBridge* bridge, const TrustedHost& trusted) {
  bridge_ = bridge;
  // Removing the bridge also clears the trusted host, whatever was passed, so no earlier host
  // outlasts its bridge.
  trusted_ = bridge == nullptr ? TrustedHost{} : trusted;
  if (bridge == nullptr) {
    log_.push_back("bridge none");
    return;
  }
  log_.push_back("bridge " + trusted.host + (trusted.subdomains ? " +subdomains" : "") +
                 (trusted.allows_http ? " +http" : ""));
}

void FakeWebView::CallPageFunction(const std::string& function,
                                   const std::vector<std::string>& arguments) {
  // Arguments are kept separately here as well, because the log joins them with "|" and an
  // argument holding that character would be ambiguous there.
  page_calls_.push_back({function, arguments});
  std::string joined;
  for (const std::string& argument : arguments) joined += (joined.empty() ? "" : "|") + argument;
  log_.push_back("call " + function + "(" + joined + ")");
}

void FakeWebView::Focus() { log_.push_back("focus"); }

bool FakeWebView::FireBeforeNavigate(const std::string& url, bool main_frame) {
  // Raised just around the handler, so the destructor can tell a view destroyed during its own
  // event from one destroyed afterwards.
  firing_ = true;
  const bool cancel = events_.OnBeforeNavigate(url, main_frame);
  firing_ = false;
  return cancel;
}

void FakeWebView::FireDocumentComplete(const std::string& url, bool main_frame) {
  firing_ = true;
  events_.OnDocumentComplete(url, main_frame);
  firing_ = false;
}

void FakeWebView::FireNewWindow(const std::string& url) {
  firing_ = true;
  events_.OnNewWindow(url);
  firing_ = false;
}

bool FakeWebView::FireRightButton(bool pressed, Point screen, bool shift) {
  firing_ = true;
  const bool kept = events_.OnPageRightButton(pressed, screen, shift);
  firing_ = false;
  return kept;
}

}  // namespace launcher::platform::fake
