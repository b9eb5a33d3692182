#pragma once

#include <memory>
#include <optional>
#include <string>

#include "browser/web_browser_ex.h"
#include "browser/web_page.h"
#include "game/game_window_context.h"
#include "game/ui_bound_request.h"
#include "platform/bitmap.h"
#include "platform/window.h"
#include "platform_api/platform_api_client.h"
#include "skin/skin_controls.h"

namespace launcher {

class CGameDialog;

// The page's size and margin that give the GM chat window its geometry.
struct GmChatGeometry {
  int32_t page_width = 434;
  int32_t page_height = 383;
  int32_t margin = 4;

  platform::Size WindowSize() const { return {page_width + margin, page_height + margin + 26}; }
  platform::Rect BrowserRect() const {
    return {margin / 2, margin / 2 + 26, page_width + 2, page_height + 28};
  }
  platform::Rect CloseButtonRect(const GameButtonEntry& entry, const GamePicEntry& cell) const {
    return platform::Rect::FromSize({page_width + entry.x - margin / 2, margin / 2 + entry.y},
                                    {cell.width, cell.height});
  }
};

// The small window, owned by the game window, where the player chats with the game's staff on
// a page of the platform. It is made hidden; its page address is asked for off the
// user-interface thread, so the request never holds the game window's first frame.
class CGmChatWnd final : public platform::WindowEvents, public BrowserEventSink {
 public:
  CGmChatWnd(const GameWindowContext& context, CGameDialog& game, platform::ScriptBridge& bridge);
  ~CGmChatWnd() override;
  CGmChatWnd(const CGmChatWnd&) = delete;
  CGmChatWnd& operator=(const CGmChatWnd&) = delete;

  // Makes the window hidden, centred in the work area, with its close button and browser cut
  // from `sheet`, and starts the request for the chat page. False when no window was made.
  bool Create(platform::Window& owner, const Bitmap& sheet, PlatformApiClient& api);
  void Show();
  void Hide();
  // An owned window stays on screen while its owner hides: the chat the player has open hides
  // and comes back with the game window.
  void FollowOwner(bool owner_shown);
  // "getGsName": the window's title, and the GM chat button's caption, width and visibility.
  void SetChatTitle(const std::string& name);
  // Waits for the chat page request; its answer opens from the user-interface loop.
  void FinishRequest();

  platform::Window* GetWindow() const { return window_.get(); }
  CWebBrowserEx* GetBrowser() const { return m_pBrowser.get(); }
  CxSkinButton* GetCloseButton() const { return m_pCloseButton; }
  const std::string& GetTitle() const { return title_; }
  bool IsVisible() const { return visible_; }

  // platform::WindowEvents
  void OnPaint(platform::Painter& painter, const platform::Rect& dirty) override;
  // Everything that is not a control drags the window.
  int OnHitTest(platform::Point screen) override;
  void OnMouse(const platform::MouseEvent& event) override;
  // The game window's key rules hold here too: its function keys work while the chat is typed in.
  bool OnKeyDown(const platform::KeyEvent& event) override;
  void OnFocusLost() override;
  void OnCloseRequested() override { Hide(); }

  // BrowserEventSink
  bool OnBeforeNavigate(int, const std::string&, bool) override { return false; }
  void OnDocumentComplete(int control_id, const std::string& url, bool main_frame) override;

 private:
  // False when the first title-bar button has no picture: no button then.
  bool MakeCloseButton(const Bitmap& sheet);
  void OpenChatPage(const std::optional<std::string>& address);

  GameWindowContext context_;
  CGameDialog& m_pGame;
  platform::ScriptBridge& m_pScriptCallback;
  GmChatGeometry geometry_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<SkinControls> controls_;
  CxSkinButton* m_pCloseButton = nullptr;
  std::unique_ptr<CWebBrowserEx> m_pBrowser;
  CWebPage m_page;
  std::string title_;
  bool visible_ = false;
  UiBoundRequest request_{context_.windows};
};

}  // namespace launcher
