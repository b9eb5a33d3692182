#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace launcher {

// Which steps of the opening sequence an owner's host takes. Every host is made, then, in
// this order: zero-sized with redraw off, "about:blank", the bridge, the owner's address.
// (No context menu, scroll bars, border or dialogs of the page's own: the view's spec asks
// every backend for that, so it is no step here.)
struct HostOpening {
  bool hidden_until_first_page;  // zero-sized, redraw off, until the owner shows the page
  bool offers_bridge;            // window.external for the documents of the platform's host
  bool needs_address;            // without an address the host stays empty
};

inline constexpr HostOpening kLauncherAreaOpening{
    .hidden_until_first_page = true, .offers_bridge = false, .needs_address = false};
inline constexpr HostOpening kGameWindowOpening{
    .hidden_until_first_page = true, .offers_bridge = true, .needs_address = false};
// The chat shows only the platform's documents, as the game window does.
inline constexpr HostOpening kGmChatOpening{
    .hidden_until_first_page = true, .offers_bridge = true, .needs_address = true};

inline constexpr char kBlankPage[] = "about:blank";

// Whether a completed document is the first real page of a host: the blank page of the opening
// sequence and addresses containing "javacript" (so written) do not count.
bool IsFirstRealPage(std::string_view url);

// What a host tells its owner, with the host's control ID; the owner decides which IDs it
// listens to.
class BrowserEventSink {
 public:
  virtual ~BrowserEventSink() = default;
  // True cancels the navigation.
  virtual bool OnBeforeNavigate(int control_id, const std::string& url, bool main_frame) = 0;
  virtual void OnDocumentComplete(int control_id, const std::string& url, bool main_frame) = 0;
  // True keeps the right button from the page.
  virtual bool OnPageRightButton(int /*control_id*/, bool /*pressed*/, platform::Point /*screen*/,
                                 bool /*shift*/) {
    return false;
  }
};

// A web view in a rectangle of its owner window. The owner must not destroy the host from
// inside one of its events: it ends its window through the loop, and the host goes after.
// A page's new window opens in the player's browser when it is a web address, and nowhere else.
class CWebBrowserEx final : public platform::WebViewEvents {
 public:
  CWebBrowserEx(BrowserEventSink& sink, platform::WindowSystem& windows, int control_id);
  // The bridge stops answering before the view goes.
  ~CWebBrowserEx() override;
  CWebBrowserEx(const CWebBrowserEx&) = delete;
  CWebBrowserEx& operator=(const CWebBrowserEx&) = delete;

  // Makes the view at `rect` of the parent's client area; false when the window system
  // could not.
  bool Create(platform::Window& parent, const platform::Rect& rect);
  // The opening sequence after Create. The documents that the platform at `api_address`
  // (`urlplatform`) trusts are the game's: they alone get the bridge. When that is no http or
  // https address, no document is.
  void Open(const HostOpening& steps, const std::string& address,
            platform::ScriptBridge* bridge = nullptr, const std::string& api_address = {});
  // Whether a completed document is the game's, by the platform address Open was given.
  bool IsGameDocument(std::string_view url) const;
  // The page becomes visible: `size` at the host's own position, redraw on.
  void ShowPage(platform::Size size);
  // The same at the host's whole rectangle.
  void ShowWholePage() { ShowPage({rect_.Width(), rect_.Height()}); }
  // To a new place in the owner's client area; a page not shown yet stays hidden there.
  void MoveWindow(const platform::Rect& rect);
  bool IsPageShown() const { return page_shown_; }

  int GetDlgCtrlID() const { return control_id_; }
  const platform::Rect& GetRect() const { return rect_; }
  // The view, for calls into its page; null before Create.
  platform::WebView* GetView() const { return view_.get(); }

  bool OnBeforeNavigate(const std::string& url, bool main_frame) override;
  void OnDocumentComplete(const std::string& url, bool main_frame) override;
  bool OnPageRightButton(bool pressed, platform::Point screen, bool shift) override;
  void OnNewWindow(const std::string& url) override;

 private:
  BrowserEventSink& sink_;
  platform::WindowSystem& windows_;
  const int control_id_;
  std::optional<platform::TrustedHost> trusted_;
  platform::Rect rect_;
  bool page_shown_ = false;
  std::unique_ptr<platform::WebView> view_;
};

}  // namespace launcher
