#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "browser/web_browser_ex.h"
#include "platform/web_view.h"

namespace launcher {

// Most arguments a page function is called with.
inline constexpr size_t kMaxScriptArguments = 8;

// The argument text of a page call split at every comma (a comma cannot be part of an
// argument), empty pieces dropped: "a,,b," gives a and b, an empty text none.
std::vector<std::string> SplitScriptArguments(std::string_view text);

// Calls into the script of the page shown by one web view.
class CWebPage {
 public:
  // The view whose main frame's document is called from now on; null detaches.
  void AttachDocument(platform::WebView* document) { document_ = document; }
  bool HasDocument() const { return document_ != nullptr; }
  // Follows the documents `host` completes: a game document of the main frame is attached, any
  // other document of the main frame detaches. A frame's document is never attached: the views
  // call only into the main frame. True when the document, of any frame, is the game's.
  bool FollowDocument(const CWebBrowserEx& host, std::string_view url, bool main_frame);

  // Calls the page's global function with the pieces of `arguments` as string arguments, in
  // the order of the text. False without a document, and for more than kMaxScriptArguments
  // pieces, which are refused whole rather than cut to a call the page did not ask for.
  bool CallScriptFunction(const std::string& function, std::string_view arguments = {});

  // Tells the page about an event: "clientCallJs" with the kind and the values, each in
  // decimal, as separate string arguments.
  bool SendPageEvent(int32_t kind, std::initializer_list<int32_t> values);

 private:
  platform::WebView* document_ = nullptr;
};

}  // namespace launcher
