#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browser/game_dialog_callback.h"
#include "browser/game_dialog_target.h"
#include "browser/web_browser_ex.h"
#include "browser/web_page.h"
#include "game/game_commands.h"
#include "game/game_frame.h"
#include "game/game_placement.h"
#include "game/game_window_context.h"
#include "game/gm_chat_wnd.h"
#include "game/player_names.h"
#include "game/server_list_dlg.h"
#include "package/launcher_config.h"
#include "platform/services.h"
#include "platform/url_cache.h"
#include "platform/window.h"
#include "platform/window_system.h"
#include "platform_api/platform_api_client.h"
#include "skin/skin_controls.h"

namespace launcher {

inline constexpr int kGameBrowserId = 170;

// The borderless window that runs the game: its frame and title bar drawn from the sprite
// sheet, the title-bar buttons, the game page with window.external, the three states, the
// function keys, the boss key and the tray icon, and the ways of closing. Coordinates are
// screen coordinates unless named client.
class CGameDialog final : public platform::WindowEvents,
                          public platform::ControlEvents,
                          public BrowserEventSink,
                          public GameDialogTarget {
 public:
  explicit CGameDialog(const GameWindowContext& context);
  ~CGameDialog() override;
  CGameDialog(const CGameDialog&) = delete;
  CGameDialog& operator=(const CGameDialog&) = delete;

  // At most 255 bytes; set before DoModal.
  void SetStartAddress(const std::string& address);
  // The window opens on the monitor `bounds` lie on most (the launcher's); without them, on
  // the monitor under the pointer. Set before DoModal.
  void OpenOnMonitorOf(const platform::Rect& bounds) { opening_near_ = bounds; }
  // Makes the window, runs the start-up steps and then the window until it ends; -1 when no
  // window could be made. A failed start-up step ends the window at once (after its message).
  int DoModal();
  // The start-up steps on a made window; false at the first step that fails.
  bool OnInitDialog();
  // Called once, when the window first comes on screen.
  void SetOnScreen(std::function<void()> on_screen) { on_screen_ = std::move(on_screen); }
  // Waits until the player's and the server's names are posted to the user-interface thread.
  void FinishNameQueries();

  void Relayout();
  // Relayout with the next frame, once however often it is asked for until then, with the
  // chat's latest name from the page.
  void RelayoutSoon();
  void MaximizeToWorkArea();
  void RestoreNormal();
  // The monitor the window is on; before there is a window, the one it opens on.
  platform::Monitor CurrentMonitor() const;
  void EnterFullScreen();
  void LeaveFullScreen();
  void ToggleFullScreen();
  CxSkinButton* FindButtonByTag(int32_t type) const;

  void StartGmBlink();
  void GmBlinkTick();
  void StopGmBlink();
  bool IsBlinking() const { return m_blinkTimer != 0; }
  // The GM chat button takes the chat's name as caption, as wide as the name and ending where
  // its sprite cell ends, and shows at the next Relayout.
  void ShowGmButton(const std::string& caption);

  // A title-bar button's command, or one of the window's own commands.
  void OnCommand(int control_id) override;
  // The server list: made and shown below its button the first time, then hidden or shown.
  void ToggleServerList();
  void RunAction(GameAction action);
  void CloseGame();
  void ConfirmClose();
  // The window system's close: the question with the executable's name as caption.
  void OnCancel();
  void HideToTray();
  void AskAndCleanCache();
  void Relaunch(const std::string& address);
  // Closing the game starts a fresh client, with `address` when one is given, and ends this one.
  void RelaunchAndEnd(const std::string& address = "");
  // The title bar's text, drawn at once; at most 255 bytes.
  void SetTitleText(const std::string& title);
  const std::string& GetConfiguredTitle() const { return Settings().title; }
  platform::TextCodec& GetTextCodec() const { return context_.services.text; }
  void OnHotKey();
  void OnTrayIconClicked();
  // A right button over the page (kind 2 pressed, 3 released).
  void ReportMouseToPage(int32_t kind, platform::Point screen, bool shift);

  // platform::WindowEvents
  void OnPaint(platform::Painter& painter, const platform::Rect& dirty) override;
  int OnHitTest(platform::Point screen) override;
  void OnMouse(const platform::MouseEvent& event) override;
  bool OnKeyDown(const platform::KeyEvent& event) override;
  void OnSizing(platform::Rect& bounds) override;
  void OnResized(const platform::Rect& bounds) override;
  void OnFocusLost() override;
  void OnCloseRequested() override { OnCancel(); }
  void OnShown() override;
  // The system's maximize and restore (its menu, its keys, a snap) are the window's own, from
  // the state they leave; full screen keeps the screen.
  void OnMaximizeRequested() override;
  void OnRestoreRequested() override;
  platform::WindowState State() const override;
  platform::Size MinimumSize() const override { return GetMinimumSize(); }

  // platform::ControlEvents
  void OnControlCommand(int control_id) override { OnCommand(control_id); }

  // BrowserEventSink
  bool OnBeforeNavigate(int control_id, const std::string& url, bool main_frame) override;
  // The document of the platform's API host, top level or frame, becomes the target of page
  // calls and the page is shown; no other document is.
  void OnDocumentComplete(int control_id, const std::string& url, bool main_frame) override;
  bool OnPageRightButton(int control_id, bool pressed, platform::Point screen, bool shift) override;

  // GameDialogTarget
  void OnJsCallClient(const JsCallClientCommand& command) override;
  void OnGetGsName(const std::optional<std::string>& name) override;
  void OnGetNewMsg() override;
  void OnRo360Zedo() override;

  platform::Window* GetWindow() const { return window_.get(); }
  const std::string& GetTitle() const { return m_szTitle; }
  const std::string& GetUserName() const { return m_szUserName; }
  const std::string& GetServerName() const { return m_szServerName; }
  const GamePlacement& GetPlacement() const { return placement_; }
  const GameFrame& GetFrame() const { return frame_; }
  CWebBrowserEx* GetBrowser() const { return m_pBrowser.get(); }
  const std::vector<CxSkinButton*>& GetButtons() const { return m_buttons; }
  const ShortcutSlots& GetShortcuts() const { return m_shortcutHandlers; }
  platform::Size GetMinimumSize() const { return {m_minWidth, m_minHeight}; }
  bool IsHiddenToTray() const { return hidden_; }
  const std::optional<platform::Rect>& GetCheckBoxRect() const { return check_box_rect_; }
  CGmChatWnd* GetGmChat() const { return m_pGmChat.get(); }
  CSERVERLISTDLG* GetServerList() const { return m_pServerList.get(); }
  const std::vector<GameButtonEntry>& GetGameButtons() const { return m_gameButtons; }

 private:
  const GlobalSettings& Settings() const { return context_.config.GetSettings(); }
  void QueryNames();
  void OnUserName(std::optional<std::string> name);
  void OnServerName(std::optional<std::string> name);
  bool MakeButtons();
  void MakeButton(size_t index, const GameButtonEntry& entry, const GamePicEntry& cell);
  void MakeCheckBox(const platform::Rect& button);
  void SkinButton(CxSkinButton& button, const GamePicEntry& cell, bool alternate);
  void TakeState(const platform::Rect& bounds);
  void ShowStateButtons();
  void ShowButton(int32_t type, bool visible);
  int32_t GmButtonLeftLimit(int32_t window_width, bool maximized) const;
  void ApplyPageChanges();
  void PaintTitleBar(platform::Painter& painter);
  void DrawTitle(platform::Painter& painter);
  bool OnTitleBarButton(platform::Point client) const;
  void OnDoubleClick(platform::Point screen);
  void MoveBounds(const platform::Rect& bounds);
  void ShowFromTray();
  void Reload();
  void OpenGmChat();
  void MakeGmChat();
  bool AskToClose(const std::string& caption);
  const GamePicEntry& CellOf(const CxSkinButton& button) const;
  void EndDialog(int result);
  platform::Size ClientSize() const;

  GameWindowContext context_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<SkinControls> controls_;  // goes before the window
  GameDialogCallback m_pCallback;
  std::optional<PlatformApiClient> api_;
  // The configured buttons, whose GM chat entry the chat's name widens.
  std::vector<GameButtonEntry> m_gameButtons;
  std::unique_ptr<CWebBrowserEx> m_pBrowser;
  CWebPage m_page;
  std::string m_szStartAddress;
  std::string m_szTitle;
  std::string m_szUserName;
  std::string m_szServerName;
  platform::Rect m_titleRect;
  platform::Colour m_titleColour = 0;
  int32_t m_serverButtonX = 0;
  int32_t m_minWidth = 0;
  int32_t m_minHeight = 0;
  bool m_bLayoutReady = false;
  bool m_bGmButtonHidden = true;
  bool m_bBlinkAlternate = false;
  int m_blinkTimer = 0;
  int relayout_timer_ = 0;  // a page's changes wait for the next frame
  std::optional<std::string> pending_chat_name_;
  Bitmap sheet_;  // decoded once: the blink only swaps faces cut from it
  Bitmap logo_;
  bool logo_visible_ = true;
  GameFrame frame_;
  GamePlacement placement_{{}};
  std::optional<platform::Rect> opening_near_;
  std::vector<CxSkinButton*> m_buttons;           // owned by the controls, in creation order
  std::optional<platform::Rect> check_box_rect_;  // client; only with a type-18 button
  std::unique_ptr<platform::Control> check_box_;  // goes before the window
  std::unique_ptr<CSERVERLISTDLG> m_pServerList;  // goes before the window
  ShortcutSlots m_shortcutHandlers{};
  std::unique_ptr<platform::HotKey> hot_key_;
  std::unique_ptr<platform::TrayIcon> tray_icon_;
  std::unique_ptr<CGmChatWnd> m_pGmChat;  // goes before the game window's own window
  std::optional<PlayerNameQueries> names_;
  std::function<void()> on_screen_;
  bool hidden_ = false;
  bool ending_ = false;
};

}  // namespace launcher
