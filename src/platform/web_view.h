#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace launcher::platform {

// One argument of a call from page script, typed as the page's engine passed it. On Win32 the
// types are those of the VARIANT; on other engines a string is kString, a number kNumber.
struct ScriptValue {
  enum class Type {
    kString,  // VT_BSTR
    kInt,     // VT_INT or VT_UINT
    kNumber,  // any other number (VT_I4, VT_R8, ...)
    kOther,   // null, undefined, booleans, objects
  };
  Type type = Type::kOther;
  std::string text;     // kString: UTF-8
  int32_t payload = 0;  // the low 32 bits the value carries (0 for a string)
};

// HRESULT answers the core gives a bridge call.
inline constexpr long kSOk = 0;
inline constexpr long kSFalse = 1;

// The object page script reaches as window.external.
class ScriptBridge {
 public:
  virtual ~ScriptBridge() = default;
  // Every name GetIdOfName knows, for engines that must define the members up front.
  virtual std::vector<std::string> MemberNames() const = 0;
  // The dispatch ID of a member name (exact, case-sensitive), or nothing for an unknown name.
  virtual std::optional<int> GetIdOfName(const std::string& name) = 0;
  // A call of a member with its arguments in call order (first argument first).
  virtual long Invoke(int dispatch_id, const std::vector<ScriptValue>& arguments) = 0;
};

// What a web view tells its owner, on the user-interface thread.
class WebViewEvents {
 public:
  virtual ~WebViewEvents() = default;
  // Before any frame navigates; true cancels the navigation. `main_frame` is true only where
  // the engine says so: WebKitGTK names no frame in a navigation, so there every navigation
  // comes as a frame's, and what a frame may not do the main frame may not do either.
  virtual bool OnBeforeNavigate(const std::string& url, bool main_frame) = 0;
  // The page asked for a new window (window.open, a link with a target of its own) at `url`,
  // as the engine gave it; the view itself never opens one.
  virtual void OnNewWindow(const std::string& /*url*/) {}
  // A document, of the main frame or of a sub-frame, has completed loading.
  virtual void OnDocumentComplete(const std::string& url, bool main_frame) = 0;
  // The right mouse button pressed or released over the page (`screen` in screen
  // coordinates), offered before the page sees it; true keeps it from the page.
  virtual bool OnPageRightButton(bool /*pressed*/, Point /*screen*/, bool /*shift*/) {
    return false;
  }
};

// The documents that are the game's (shown, given window.external, sent page calls): those
// whose host is `host`, or ends with "." and `host` when `subdomains`, on any port, over https,
// and over http too when `allows_http`. The core's IsTrustedDocument applies it.
struct TrustedHost {
  std::string host;        // lower case; an IPv6 literal keeps its brackets
  bool subdomains = true;  // false for an IP address, which matches only itself
  bool allows_http = false;
};

struct WebViewSpec {
  Rect bounds;  // in the owner's client area
  // Pages show no context menu, no scroll bars, no border and no dialogs of their own.
  bool silent = true;
};

// An embedded browser in a rectangle of its owner window.
class WebView {
 public:
  virtual ~WebView() = default;
  virtual void Navigate(const std::string& url) = 0;
  // An empty rectangle makes the view zero-sized.
  virtual void SetBounds(const Rect& client) = 0;
  // Off: the view draws nothing and the owner's background shows in its place.
  virtual void SetRedraw(bool on) = 0;
  // window.external for the documents `trusted` names, in any frame; null takes it away from
  // every document and stops answering calls at once.
  virtual void SetBridge(ScriptBridge* bridge, const TrustedHost& trusted) = 0;
  // Calls a global function of the main frame's script with string arguments, passed as values,
  // and only while the main frame shows a document the bridge's TrustedHost names (none without
  // a bridge): frames' documents cannot be addressed.
  virtual void CallPageFunction(const std::string& function,
                                const std::vector<std::string>& arguments) = 0;
  virtual void Focus() = 0;
};

}  // namespace launcher::platform
