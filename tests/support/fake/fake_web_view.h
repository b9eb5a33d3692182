#pragma once

#include <string>
#include <vector>

#include "platform/web_view.h"

namespace launcher::platform::fake {

class FakeWindow;

// Records what the core asks of a web view, in order, and lets a test play the page: fire
// BeforeNavigate and DocumentComplete, or call window.external. Destroying a view from inside
// one of its own events aborts the test: a backend would crash there.
class FakeWebView : public WebView {
 public:
  struct PageCall {
    std::string function;
    std::vector<std::string> arguments;
    friend bool operator==(const PageCall&, const PageCall&) = default;
  };

  FakeWebView(FakeWindow& owner, const WebViewSpec& spec, WebViewEvents& events);
  ~FakeWebView() override;

  void Navigate(const std::string& url) override;
  void SetBounds(const Rect& client) override;
  void SetRedraw(bool on) override;
  void SetBridge(ScriptBridge* bridge, const TrustedHost& trusted) override;
  void CallPageFunction(const std::string& function,
                        const std::vector<std::string>& arguments) override;
  void Focus() override;

  // The page's side. True when the core cancelled the navigation.
  bool FireBeforeNavigate(const std::string& url, bool main_frame = true);
  void FireDocumentComplete(const std::string& url, bool main_frame = true);
  void FireNewWindow(const std::string& url);
  // True when the core kept the button from the page.
  bool FireRightButton(bool pressed, Point screen, bool shift = false);

  const WebViewSpec& spec() const { return spec_; }
  // Every call in order: "navigate URL", "bounds L,T,R,B", "redraw on|off",
  // "bridge HOST[ +subdomains][ +http]" or "bridge none", "call FUNCTION(A|B)", "focus".
  const std::vector<std::string>& log() const { return log_; }
  const std::vector<std::string>& navigations() const { return navigations_; }
  const Rect& bounds() const { return bounds_; }
  bool redraw() const { return redraw_; }
  ScriptBridge* bridge() const { return bridge_; }
  const TrustedHost& trusted() const { return trusted_; }
  const std::vector<PageCall>& page_calls() const { return page_calls_; }

 private:
  FakeWindow& owner_;
  WebViewSpec spec_;
  WebViewEvents& events_;
  std::vector<std::string> log_;
  std::vector<std::string> navigations_;
  Rect bounds_;
  bool redraw_ = true;
  ScriptBridge* bridge_ = nullptr;
  TrustedHost trusted_;
  std::vector<PageCall> page_calls_;
  bool firing_ = false;
};

}  // namespace launcher::platform::fake
