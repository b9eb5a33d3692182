/*
 * Hosts one web view inside an owner window and keeps the page out of sight until the owner shows
 * it. Create makes the view; Open then hides it if asked, loads the blank page, hands over the
 * bridge and goes to the owner's address. Events of the view go on to the sink with the control
 * ID. rect_ and page_shown_ together decide what a move does to the view.
 */
#include "browser/web_browser_ex.h"

#include "browser/web_address.h"

namespace launcher {

bool IsFirstRealPage(std::string_view url) {
  return url.find(kBlankPage) == std::string_view::npos &&
         url.find("javacript") == std::string_view::npos;
}

CWebBrowserEx::CWebBrowserEx(BrowserEventSink& sink, platform::WindowSystem& windows,
                             int control_id)
    : sink_(sink), windows_(windows), control_id_(control_id) {}

CWebBrowserEx::~CWebBrowserEx() {
  if (!view_) return;
  view_->SetBridge(nullptr, platform::TrustedHost{});
  view_.reset();
}

bool CWebBrowserEx::Create(platform::Window& parent, const platform::Rect& rect) {
  rect_ = rect;
  view_ = parent.CreateWebView(platform::WebViewSpec{.bounds = rect, .silent = true}, *this);
  return view_ != nullptr;
}

void CWebBrowserEx::Open(const HostOpening& steps, const std::string& address,
                         platform::ScriptBridge* bridge, const std::string& api_address) {
  if (!view_) return;
  page_shown_ = !steps.hidden_until_first_page;
  if (steps.hidden_until_first_page) {
    view_->SetBounds(platform::Rect::FromSize({rect_.left, rect_.top}, {}));
    view_->SetRedraw(false);
  }
  // Leaving here keeps the view hidden if the steps hid it, and trusted_ as it was: after a first
  // Open no document counts as the game's.
  if (steps.needs_address && address.empty()) return;
  view_->Navigate(kBlankPage);
  trusted_ = TrustedHostOf(api_address);
  if (steps.offers_bridge && bridge != nullptr && trusted_) view_->SetBridge(bridge, *trusted_);
  view_->Navigate(address);
}

bool CWebBrowserEx::IsGameDocument(std::string_view url) const {
  return trusted_ && IsTrustedDocument(url, *trusted_);
}

void CWebBrowserEx::ShowPage(platform::Size size) {
  if (!view_) return;
  // `size` is not kept: a later MoveWindow gives the view the whole of its new rectangle.
  view_->SetBounds(platform::Rect::FromSize({rect_.left, rect_.top}, size));
  view_->SetRedraw(true);
  page_shown_ = true;
}

void CWebBrowserEx::MoveWindow(const platform::Rect& rect) {
  rect_ = rect;
  // A hidden view only has its new place recorded, which ShowPage and ShowWholePage then use.
  if (view_ && page_shown_) view_->SetBounds(rect);
}

bool CWebBrowserEx::OnBeforeNavigate(const std::string& url, bool main_frame) {
  return sink_.OnBeforeNavigate(control_id_, url, main_frame);
}

void CWebBrowserEx::OnDocumentComplete(const std::string& url, bool main_frame) {
  sink_.OnDocumentComplete(control_id_, url, main_frame);
}

bool CWebBrowserEx::OnPageRightButton(bool pressed, platform::Point screen, bool shift) {
  return sink_.OnPageRightButton(control_id_, pressed, screen, shift);
}

void CWebBrowserEx::OnNewWindow(const std::string& url) {
  if (IsBrowsableAddress(url)) windows_.OpenInBrowser(url);
}

}  // namespace launcher
