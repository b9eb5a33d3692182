/*
 * Builds and runs the chat window that the game window owns: a painted frame and title, a skinned
 * close button and a browser. Create makes them in that order and then starts the address request,
 * whose answer comes back on the user-interface thread and opens the page. Show and Hide record
 * the player's choice in visible_, which FollowOwner reads but leaves alone. The title reaches the
 * window, the painted caption and the game window's chat button from one place, SetChatTitle.
 */
#include "game/gm_chat_wnd.h"

#include <utility>

#include "browser/web_address.h"
#include "game/game_dialog.h"
#include "package/utf8_text.h"
#include "platform/desktop_monitors.h"
#include "platform/window_codes.h"

namespace launcher {
namespace {

using platform::Point;
using platform::Rect;

constexpr platform::Colour kBackground = platform::MakeColour(82, 7, 11);
// With the default geometry the window is 438 x 413 and the browser covers (2, 28) to (436, 411),
// so the 2-pixel frame just fits around it.
constexpr platform::Colour kFrame = platform::MakeColour(139, 111, 47);
// Half of the 4-pixel pen along each edge lies inside the window.
constexpr int32_t kFrameInside = 2;
constexpr Point kTitleOrigin{10, 10};
constexpr int32_t kTitleHeight = 16;

}  // namespace

CGmChatWnd::CGmChatWnd(const GameWindowContext& context, CGameDialog& game,
                       platform::ScriptBridge& bridge)
    : context_(context), m_pGame(game), m_pScriptCallback(bridge) {}

// The page lets go of its document before the browser goes, and the controls go before the window
// they were made in. request_, the last member, is destroyed right after this body and joins its
// thread there, while the window still exists.
CGmChatWnd::~CGmChatWnd() {
  m_page.AttachDocument(nullptr);
  m_pBrowser.reset();
  controls_.reset();
}

bool CGmChatWnd::Create(platform::Window& owner, const Bitmap& sheet, PlatformApiClient& api) {
  const platform::Size size = geometry_.WindowSize();
  // Centred between the game's monitor's corner and its work area's far corner: on a monitor
  // at the desktop's origin, the middle of the rectangle from (0, 0) to the work area's
  // bottom-right corner.
  const platform::Monitor monitor = platform::MonitorOf(context_.windows, owner.Bounds());
  // A work area ending at (1920, 1040) on a monitor at (0, 0) puts the 438 x 413 window at (741,
  // 313).
  const Point origin{
      monitor.screen.left + (monitor.work_area.right - monitor.screen.left - size.width) / 2,
      monitor.screen.top + (monitor.work_area.bottom - monitor.screen.top - size.height) / 2};
  window_ = context_.windows.MakeWindow({.kind = platform::WindowKind::kPainted,
                                         .role = "gm-chat",
                                         .title = {},
                                         .bounds = Rect::FromSize(origin, size),
                                         .owner = &owner},
                                        *this);
  if (!window_) return false;
  // The button's ID is the base plus its configured type, so a click hides the window only when
  // that type is kCloseButton.
  controls_ = std::make_unique<SkinControls>(context_.windows, *window_, [this](int control_id) {
    if (control_id == kGameButtonIdBase + kCloseButton) Hide();
  });
  // Without its sprite sheet or its close button's picture the window stays bare.
  if (sheet.empty() || !MakeCloseButton(sheet)) return true;
  m_pBrowser = std::make_unique<CWebBrowserEx>(*this, context_.windows, kGameBrowserId);
  if (!m_pBrowser->Create(*window_, geometry_.BrowserRect())) {
    // Still a success: the window stays usable without a page, and no address is asked for because
    // nothing could show it.
    m_pBrowser.reset();
    return true;
  }
  // The address is queried on the request's thread while the answer is being built; only
  // OpenChatPage waits for the user-interface thread. `api` is held by reference, so it has to
  // outlive the request.
  request_.Start([this, &api]() -> UiBoundRequest::Answer {
    return [this, address = api.QueryGsChatAddress()] { OpenChatPage(address); };
  });
  return true;
}

bool CGmChatWnd::MakeCloseButton(const Bitmap& sheet) {
  const std::vector<GameButtonEntry>& entries = context_.config.GetGameButtons();
  const std::vector<GamePicEntry>& cells = context_.config.GetGamePics();
  if (entries.empty()) return false;
  const GameButtonEntry& entry = entries.front();
  // Picture numbers count from 1: image 3 is cells[2], while 0 or a number past the list means no
  // button.
  if (entry.image < 1 || static_cast<size_t>(entry.image) > cells.size()) return false;
  const GamePicEntry& cell = cells[static_cast<size_t>(entry.image) - 1];
  m_pCloseButton =
      &controls_->AddButton(kGameButtonIdBase + entry.type, geometry_.CloseButtonRect(entry, cell));
  m_pCloseButton->SetWindowText(entry.title);
  m_pCloseButton->SetTag(static_cast<uint8_t>(entry.type));
  // Frames 0, 1 and 2 of the cell are the normal, pressed and over faces.
  m_pCloseButton->ApplySkin(CropFrame(sheet, cell, 0), CropFrame(sheet, cell, 1),
                            CropFrame(sheet, cell, 2), SkinDrawMode::kCopy);
  return true;
}

void CGmChatWnd::FinishRequest() { request_.Finish(); }

// Without an address the browser stays empty, and so it does with anything but an absolute web
// address: the reply names the page, but no file, script or other scheme is to run in it.
void CGmChatWnd::OpenChatPage(const std::optional<std::string>& address) {
  if (!address || !m_pBrowser || !ParseWebAddress(*address)) return;
  m_pBrowser->Open(kGmChatOpening, *address, &m_pScriptCallback,
                   context_.config.GetSettings().urlplatform);
}

// Needs the window, so it may be called only after Create has returned true.
void CGmChatWnd::Show() {
  window_->Show(platform::kSwShowNormal);
  visible_ = true;
}

// The window, its browser and the loaded page are kept, so showing it again needs no new request.
void CGmChatWnd::Hide() {
  window_->Show(platform::kSwHide);
  visible_ = false;
}

// visible_ stays as it is here: an open chat is hidden with the owner and found again when the
// owner returns, while one the player closed stays closed.
void CGmChatWnd::FollowOwner(bool owner_shown) {
  if (visible_) window_->Show(owner_shown ? platform::kSwShow : platform::kSwHide);
}

// The name is cut once and the cut text used everywhere, so the caption and the button agree.
// OnPaint draws the title from title_, hence the repaint.
void CGmChatWnd::SetChatTitle(const std::string& name) {
  title_ = CutTitle(name, context_.services.text);
  window_->SetTitle(title_);
  window_->InvalidateAll();
  m_pGame.ShowGmButton(title_);
}

// Paints the whole window whatever part is dirty, from back to front: background, frame, title,
// then controls. Bounds are in screen coordinates, so only their size is used.
void CGmChatWnd::OnPaint(platform::Painter& painter, const Rect&) {
  const Rect bounds = window_->Bounds();
  const int32_t w = bounds.Width();
  const int32_t h = bounds.Height();
  painter.Fill({0, 0, w, h}, kBackground);
  painter.Fill({0, 0, w, kFrameInside}, kFrame);
  painter.Fill({w - kFrameInside, 0, w, h}, kFrame);
  painter.Fill({0, 0, kFrameInside, h}, kFrame);
  painter.Fill({0, h - kFrameInside, w, h}, kFrame);
  painter.DrawString(title_, Rect::FromSize(kTitleOrigin, {w - kTitleOrigin.x, kTitleHeight}),
                     static_cast<platform::Colour>(context_.config.GetSettings().titleColor),
                     platform::FontKind::kBoldGui, platform::TextAlign::kLeft);
  controls_->Paint(painter, {0, 0, w, h});
}

// Buttons are placed in client coordinates, so the window's corner is subtracted first: with the
// window at (741, 313), screen point (1170, 320) is tested as (429, 7). A button has to answer as
// client area, or pressing it would drag the window.
int CGmChatWnd::OnHitTest(Point screen) {
  const Rect bounds = window_->Bounds();
  if (controls_->ButtonAt({screen.x - bounds.left, screen.y - bounds.top}) != nullptr) {
    return platform::kHtClient;
  }
  return platform::kHtCaption;
}

// Controls see the event first; only a left press that none of them takes starts a move.
void CGmChatWnd::OnMouse(const platform::MouseEvent& event) {
  if (controls_->RouteMouse(event)) return;
  if (event.action == platform::MouseAction::kDown &&
      event.button == platform::MouseButton::kLeft) {
    window_->BeginMoveOrResize(platform::kHtCaption);
  }
}

bool CGmChatWnd::OnKeyDown(const platform::KeyEvent& event) { return m_pGame.OnKeyDown(event); }

void CGmChatWnd::OnFocusLost() { controls_->OnFocusLost(); }

// Only the platform's documents show the chat and, in the main frame, take its page calls.
void CGmChatWnd::OnDocumentComplete(int, const std::string& url, bool main_frame) {
  if (m_pBrowser && m_page.FollowDocument(*m_pBrowser, url, main_frame))
    m_pBrowser->ShowWholePage();
}

}  // namespace launcher
