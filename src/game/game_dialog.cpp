/*
 * Runs the game's window: paints its frame and title bar, hosts the game page, and acts on
 * buttons, keys, the tray and calls from the page. DoModal makes the window, lets OnInitDialog
 * build its contents and runs the loop until EndDialog. Buttons, keys and commands meet in
 * RunAction. Changes of size go through placement_, which holds the window's mode, and Relayout
 * then places buttons and page from that mode and m_gameButtons. Page calls that change the layout
 * are gathered for one timer tick.
 */
#include "game/game_dialog.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "browser/web_address.h"
#include "package/utf8_text.h"
#include "platform/desktop_monitors.h"
#include "platform/message_box.h"
#include "platform_api/platform_api_client.h"
#include "skin/close_caption.h"

namespace launcher {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

constexpr char kSpriteSheetEntry[] = "config/style.png";
constexpr char kLogoEntry[] = "config/logo.png";
constexpr size_t kAddressLimit = 255;
// The limit counts bytes in the game's code page, as CutToCodePage applies it, not characters of
// the UTF-8 text.
constexpr size_t kTrayTipLimit = 64;
constexpr unsigned kBlinkIntervalMs = 500;
// About 60 layouts a second at most (1000 / 16 = 62.5), however often the page asks.
constexpr unsigned kFrameIntervalMs = 16;
// The user name is drawn right-aligned in a box this wide that ends at the server list button's
// configured x.
constexpr int32_t kUserNameWidth = 100;
// The server list's right edge lies this far right of its button's configured x.
constexpr int32_t kServerListRightOffset = 21;
constexpr int32_t kServerListTop = 32;
constexpr platform::Colour kBlack = 0;
constexpr platform::Colour kTitleBackground = platform::MakeColour(82, 7, 11);
// The virtual-key code of a letter key is its capital's ASCII code, so the plain character serves.
constexpr int kAltD = 'D';

bool IsHiddenAtStart(int32_t type) { return type == kServerListButton || type == kGmChatButton; }

bool TakesLink(int32_t type) { return type == kLinkButton || type == kPageLinkButton; }

}  // namespace

CGameDialog::CGameDialog(const GameWindowContext& context)
    : context_(context), m_pCallback([this]() -> GameDialogTarget* { return this; }) {}

// The timers go first because their callbacks use this object. StopGmBlink still gives the chat
// button its resting faces, and m_buttons holds bare pointers to buttons made by controls_, so
// controls_ must outlive that call and goes last.
CGameDialog::~CGameDialog() {
  StopGmBlink();
  if (relayout_timer_ != 0) context_.windows.StopTimer(relayout_timer_);
  m_pGmChat.reset();
  // The page stops reaching this window before anything of it goes.
  m_page.AttachDocument(nullptr);
  m_pBrowser.reset();
  m_pServerList.reset();
  check_box_.reset();
  controls_.reset();
}

// Must come before DoModal: OnInitDialog opens the page with this address and QueryNames takes the
// server key from it. Reload goes back to it as well.
void CGameDialog::SetStartAddress(const std::string& address) {
  m_szStartAddress = std::string(CutUtf8(address, kAddressLimit));
}

// Once the window exists its own bounds decide, so maximizing and full screen use the monitor it
// has been moved to. Before that, opening_near_ decides if set, otherwise the monitor of the
// pointer.
platform::Monitor CGameDialog::CurrentMonitor() const {
  if (window_) return platform::MonitorOf(context_.windows, window_->Bounds());
  if (opening_near_) return platform::MonitorOf(context_.windows, *opening_near_);
  return platform::PointerMonitor(context_.windows);
}

int CGameDialog::DoModal() {
  const Rect work_area = CurrentMonitor().work_area;
  window_ = context_.windows.MakeWindow({.kind = platform::WindowKind::kPainted,
                                         .role = "game",
                                         .title = Settings().title,
                                         .bounds = work_area,
                                         .owner = nullptr},
                                        *this);
  // -1 tells the caller that no window could be made; no loop has run then.
  if (!window_) return -1;
  // Needed before OnInitDialog, whose MakeButtons adds the title-bar buttons to it. Button clicks
  // come back through OnCommand with their control ID.
  controls_ = std::make_unique<SkinControls>(context_.windows, *window_,
                                             [this](int control_id) { OnCommand(control_id); });
  // A window without its frame, buttons or page could be neither used nor closed.
  if (!OnInitDialog()) EndDialog(platform::kIdCancel);
  return context_.windows.RunModal(*window_);
}

// Builds the contents in an order the steps depend on: the sprite sheet before the frame cut from
// it, the frame's sizes before the browser's rectangle, the buttons before the first layout, and
// QueryNames before the chat, which needs api_. False makes DoModal end the window.
bool CGameDialog::OnInitDialog() {
  // The registration may fail; hot_key_ is then empty, and HideToTray looks at it before it hides
  // the window.
  hot_key_ = context_.windows.RegisterHotKey({.shift = false, .control = false, .alt = true}, kAltD,
                                             [this] { OnHotKey(); });
  const Rect work_area = CurrentMonitor().work_area;
  placement_ = GamePlacement({Settings().minGameWidth, Settings().minGameHeight});
  window_->SetBounds(work_area);
  // Capped at the work area: a configured minimum height of 1000 on a work area 900 high becomes
  // 900, so that sizing does not force the window past the monitor.
  m_minHeight = std::min(Settings().minGameHeight, work_area.Height());
  m_minWidth = std::min(Settings().minGameWidth, work_area.Width());
  window_->SetTitle(Settings().title);
  if (!context_.config.LoadImage(kSpriteSheetEntry, sheet_)) return false;
  QueryNames();
  frame_ = CutGameFrame(sheet_, context_.config.GetGamePics(), context_.config.GetEdgeImages());

  m_pBrowser = std::make_unique<CWebBrowserEx>(*this, context_.windows, kGameBrowserId);
  // The rectangle is provisional, for the normal mode; the Relayout below puts the browser where
  // the maximized window needs it.
  if (!m_pBrowser->Create(*window_, GameBrowserRect({work_area.Width(), work_area.Height()},
                                                    GameWindowMode::kNormal, frame_.sizes))) {
    return false;
  }
  // The platform address given here also decides which documents OnDocumentComplete later takes
  // for the game's.
  m_pBrowser->Open(kGameWindowOpening, m_szStartAddress, &m_pCallback, Settings().urlplatform);

  if (!MakeButtons()) return false;
  if (!context_.config.LoadImage(kLogoEntry, logo_)) return false;
  const GlobalSettings& settings = Settings();
  m_titleRect = Rect::FromSize({settings.titlex, settings.titley},
                               {settings.titleWidth, settings.titleHeight});
  m_titleColour = static_cast<platform::Colour>(settings.titleColor);
  m_shortcutHandlers = BindShortcuts(context_.config.GetGameButtons(), context_.config.GetMenus());
  // Set only when frame, browser and buttons exist. Until then OnResized ignores size changes,
  // such as one reported for the SetBounds above, that would lay out a half-built window.
  m_bLayoutReady = true;
  MaximizeToWorkArea();
  Relayout();
  MakeGmChat();
  return true;
}

// Without its window the game goes on: the chat button then opens nothing.
void CGameDialog::MakeGmChat() {
  m_pGmChat = std::make_unique<CGmChatWnd>(context_, *this, m_pCallback);
  // api_ is dereferenced, so QueryNames must have run before.
  if (!m_pGmChat->Create(*window_, sheet_, *api_)) m_pGmChat.reset();
}

// The window shows before the platform answers: the title is the configured one until the
// server's name comes, and a request without an answer leaves its name empty.
void CGameDialog::QueryNames() {
  PlatformApiClient& api = api_.emplace(context_.services, context_.config.GetSettings());
  // Comes before the name queries start, since they work through this same client.
  api.ExtractServerKey(m_szStartAddress);
  // OnServerName builds the same text again to see whether the title is still untouched, so both
  // places must use the same expression.
  m_szTitle = TitleWithServer(Settings().title, "", context_.services.text);
  names_.emplace(context_.windows, api);
  names_->Start([this](std::optional<std::string> name) { OnUserName(std::move(name)); },
                [this](std::optional<std::string> name) { OnServerName(std::move(name)); });
}

void CGameDialog::FinishNameQueries() {
  // There are no queries when OnInitDialog failed before it reached QueryNames.
  if (names_) names_->Finish();
}

void CGameDialog::OnUserName(std::optional<std::string> name) {
  if (!name) return;
  m_szUserName = std::move(*name);
  // The name is drawn by OnPaint alone, so it appears with the next repaint.
  window_->InvalidateAll();
}

// A title the page has set meanwhile stays: it would have come after the server's name.
void CGameDialog::OnServerName(std::optional<std::string> name) {
  if (!name) return;
  m_szServerName = std::move(*name);
  // With the title "Game" and the server "S1", an untouched "Game" becomes "GameS1", while a
  // "Game-Boss" set by the page stays. The server's name is stored in both cases.
  if (m_szTitle != TitleWithServer(Settings().title, "", context_.services.text)) return;
  SetTitleText(TitleWithServer(Settings().title, m_szServerName, context_.services.text));
}

bool CGameDialog::MakeButtons() {
  // A working copy: ShowGmButton changes the x and width of the chat button's entry here, while
  // the configuration keeps the original values it computes from.
  m_gameButtons = context_.config.GetGameButtons();
  const std::vector<GameButtonEntry>& entries = m_gameButtons;
  const std::vector<GamePicEntry>& cells = context_.config.GetGamePics();
  for (size_t index = 0; index < entries.size(); ++index) {
    const GameButtonEntry& entry = entries[index];
    // Images count from 1. An entry with image 0, or 9 where there are 8 cells, gets no button, so
    // positions in m_buttons and in the entries can differ.
    if (entry.image < 1 || static_cast<size_t>(entry.image) > cells.size()) continue;
    MakeButton(index, entry, cells[static_cast<size_t>(entry.image) - 1]);
  }
  return true;
}

void CGameDialog::MakeButton(size_t index, const GameButtonEntry& entry, const GamePicEntry& cell) {
  // Kept for more than the button itself: the user name ends at this x, and the server list window
  // is placed from it.
  if (entry.type == kServerListButton) m_serverButtonX = entry.x;
  CxSkinButton& button =
      controls_->AddButton(kGameButtonIdBase + entry.type,
                           Rect::FromSize({entry.x, entry.y}, {cell.width, cell.height}));
  button.SetWindowText(entry.title);
  // The tag first: it chooses how the faces are drawn.
  button.SetTag(static_cast<uint8_t>(entry.type));
  SkinButton(button, cell, false);
  // Leads from the button back to its entry. Relayout, CellOf and ShowGmButton rely on it, since
  // the place in m_buttons may not match.
  button.SetEntryIndex(static_cast<int>(index));
  if (TakesLink(entry.type)) button.SetLinkAddress(entry.url);
  if (!entry.tips.empty()) button.SetTipText(entry.tips);
  button.SetCaptionColour(static_cast<platform::Colour>(entry.color));
  if (IsHiddenAtStart(entry.type)) button.ShowWindow(false);
  if (entry.type == kCheckBoxButton) MakeCheckBox(button.GetRect());
  m_buttons.push_back(&button);
}

// One check box, whichever type-18 button comes first; its command does nothing.
void CGameDialog::MakeCheckBox(const Rect& button) {
  check_box_rect_ = CheckBoxRect(button);
  if (check_box_) return;
  platform::ControlSpec spec;
  spec.kind = platform::ControlKind::kCheckBox;
  spec.id = kCheckBoxId;
  spec.bounds = *check_box_rect_;
  check_box_ = window_->CreateControl(spec, *this);
}

// The creation faces, or the blink's alternate ones (the mouse-over face resting).
void CGameDialog::SkinButton(CxSkinButton& button, const GamePicEntry& cell, bool alternate) {
  // Frames 0, 1 and 2 of a cell are the normal, pressed and mouse-over faces.
  Bitmap normal = CropFrame(sheet_, cell, 0);
  Bitmap pressed = CropFrame(sheet_, cell, 1);
  Bitmap over = CropFrame(sheet_, cell, 2);
  if (alternate) std::swap(normal, over);
  // The chat button's width follows its caption while its cell has a fixed size, so its faces must
  // stretch; the other buttons keep the size of their cell.
  const SkinDrawMode mode =
      button.GetTag() == kGmChatButton ? SkinDrawMode::kStretch : SkinDrawMode::kCopy;
  button.ApplySkin(std::move(normal), std::move(pressed), std::move(over), mode);
}

// Places buttons, check box and browser anew from the client size and the mode. It can be repeated
// freely, since each rectangle is computed from the entries and not from where a button stands
// now.
void CGameDialog::Relayout() {
  if (!window_) return;
  const Size size = ClientSize();
  const bool maximized = placement_.IsMaximized();
  const std::vector<GameButtonEntry>& entries = m_gameButtons;
  for (CxSkinButton* button : m_buttons) {
    const GameButtonEntry& entry = entries[static_cast<size_t>(button->GetEntryIndex())];
    Rect rect = TitleButtonRect(entry, size.width, maximized, frame_.sizes);
    if (entry.type == kGmChatButton) {
      // Only the left edge gives way. For a button from 300 to 500, a limit of 350 moves the left
      // edge to 350; a limit of 520 is first cut to 500, so the width falls to 0 and never below.
      rect.left =
          std::max(rect.left, std::min(GmButtonLeftLimit(size.width, maximized), rect.right));
    }
    button->MoveWindow(rect);
    if (entry.type == kCheckBoxButton && check_box_rect_) {
      check_box_rect_ = CheckBoxRect(button->GetRect());
    }
  }
  if (check_box_ && check_box_rect_) check_box_->SetBounds(*check_box_rect_);
  // Before the first game document has completed this only records the place; the host keeps the
  // page hidden.
  if (m_pBrowser) m_pBrowser->MoveWindow(GameBrowserRect(size, placement_.Mode(), frame_.sizes));
  window_->InvalidateAll();
}

// A page may ask for changes far faster than the window can show them (thousands of chat names
// a second): the latest wins, laid out and drawn once a frame, and nothing piles up meanwhile.
void CGameDialog::RelayoutSoon() {
  if (relayout_timer_ != 0) return;
  relayout_timer_ = context_.windows.StartTimer(kFrameIntervalMs, [this] {
    // The timer repeats until stopped, so stopping it here makes it a single shot.
    context_.windows.StopTimer(relayout_timer_);
    // Cleared before the changes are applied, so that a request arriving meanwhile can start the
    // next timer.
    relayout_timer_ = 0;
    ApplyPageChanges();
  });
}

void CGameDialog::ApplyPageChanges() {
  // Taken out before the chat is called, so a name that arrives during the call waits for the next
  // tick instead of being wiped.
  const std::optional<std::string> chat_name = std::exchange(pending_chat_name_, std::nullopt);
  // The chat's name shows the GM chat button, which the layout then places.
  if (chat_name && m_pGmChat) m_pGmChat->SetChatTitle(*chat_name);
  Relayout();
}

// A long chat name widens the GM chat button leftwards only up to the title and the server list
// button, which it would hide otherwise.
int32_t CGameDialog::GmButtonLeftLimit(int32_t window_width, bool maximized) const {
  int32_t limit = m_titleRect.right;
  for (const GameButtonEntry& entry : m_gameButtons) {
    if (entry.type != kServerListButton) continue;
    limit = std::max(limit, TitleButtonRect(entry, window_width, maximized, frame_.sizes).right);
  }
  return limit;
}

void CGameDialog::MaximizeToWorkArea() {
  TakeState(placement_.MaximizeToWorkArea(window_->Bounds(), CurrentMonitor().work_area));
}

void CGameDialog::RestoreNormal() {
  TakeState(placement_.RestoreNormal(CurrentMonitor().work_area));
}

void CGameDialog::EnterFullScreen() {
  // Takes the monitor's whole screen, not its work area. placement_ is in full screen from here
  // on, so the OnResized inside MoveBounds returns early and the Relayout at the end is what
  // places the page.
  const Rect bounds = placement_.EnterFullScreen(window_->Bounds(), CurrentMonitor().screen);
  for (CxSkinButton* button : m_buttons) button->ShowWindow(false);
  // The check box lies in the title band, which full screen does not show.
  if (check_box_) check_box_->Show(false);
  logo_visible_ = false;
  MoveBounds(bounds);
  Relayout();
}

void CGameDialog::LeaveFullScreen() {
  for (CxSkinButton* button : m_buttons) button->ShowWindow(true);
  // The loop above shows the buttons without distinction, so a chat button that was hidden has to
  // be hidden again.
  if (m_bGmButtonHidden) ShowButton(kGmChatButton, false);
  if (check_box_) check_box_->Show(true);
  logo_visible_ = true;
  // The argument is evaluated first: placement_ has left full screen by the time TakeState checks
  // for it, and the window really moves. TakeState also hides whichever of the maximize and
  // restore buttons does not fit the state.
  TakeState(placement_.LeaveFullScreen(CurrentMonitor().work_area));
  Relayout();
}

// A page call or a key may maximize or restore while in full screen: the window keeps the
// screen and its buttons stay hidden until full screen ends in the state chosen.
void CGameDialog::TakeState(const Rect& bounds) {
  if (placement_.IsFullScreen()) return;
  ShowStateButtons();
  MoveBounds(bounds);
}

void CGameDialog::ToggleFullScreen() {
  if (placement_.IsFullScreen()) {
    LeaveFullScreen();
  } else {
    EnterFullScreen();
  }
}

// Maximize and restore exclude each other: one of the two is shown, the other hidden.
void CGameDialog::ShowStateButtons() {
  const bool maximized = placement_.IsMaximized();
  ShowButton(kRestoreButton, maximized);
  ShowButton(kMaximizeButton, !maximized);
}

void CGameDialog::ShowButton(int32_t type, bool visible) {
  // A configuration without a button of this type is allowed; nothing happens then.
  if (CxSkinButton* button = FindButtonByTag(type)) button->ShowWindow(visible);
}

void CGameDialog::MoveBounds(const Rect& bounds) {
  window_->SetBounds(bounds);
  // Called directly, so the layout follows whether or not SetBounds reports the new size itself.
  OnResized(bounds);
}

// Finds the first button of a type in the order of the configuration; a second one of the same
// type is out of reach here. Callers must expect null, as an entry may be missing or have no valid
// image.
CxSkinButton* CGameDialog::FindButtonByTag(int32_t type) const {
  const auto found = std::find_if(m_buttons.begin(), m_buttons.end(),
                                  [&](CxSkinButton* button) { return button->GetTag() == type; });
  return found == m_buttons.end() ? nullptr : *found;
}

void CGameDialog::StartGmBlink() {
  // A further message restarts the blink. Without this stop the old timer would tick on beside the
  // new one, with its ID lost.
  if (m_blinkTimer != 0) context_.windows.StopTimer(m_blinkTimer);
  m_bBlinkAlternate = true;
  m_blinkTimer = context_.windows.StartTimer(kBlinkIntervalMs, [this] { GmBlinkTick(); });
}

void CGameDialog::GmBlinkTick() {
  CxSkinButton* button = FindButtonByTag(kGmChatButton);
  if (button == nullptr) return;
  // Each tick draws one set of faces and the next tick the other, so a full blink takes two ticks
  // of 500 ms, one second.
  SkinButton(*button, CellOf(*button), m_bBlinkAlternate);
  m_bBlinkAlternate = !m_bBlinkAlternate;
  button->ShowWindow(true);
}

// A button is made only for an entry whose image names a sprite cell.
const GamePicEntry& CGameDialog::CellOf(const CxSkinButton& button) const {
  const GameButtonEntry& entry = m_gameButtons[static_cast<size_t>(button.GetEntryIndex())];
  return context_.config.GetGamePics()[static_cast<size_t>(entry.image) - 1];
}

void CGameDialog::StopGmBlink() {
  // Makes the call harmless when nothing blinks, as in OpenGmChat and the destructor.
  if (m_blinkTimer == 0) return;
  if (CxSkinButton* button = FindButtonByTag(kGmChatButton)) {
    // The last tick may have left the alternate faces on, so the resting ones are put back.
    SkinButton(*button, CellOf(*button), false);
  }
  context_.windows.StopTimer(m_blinkTimer);
  m_blinkTimer = 0;
}

void CGameDialog::OnCommand(int control_id) {
  // The window's own command IDs are tried first; any other ID gives kNone and is then read as a
  // button.
  if (const GameAction action = WindowCommandAction(control_id); action != GameAction::kNone) {
    return RunAction(action);
  }
  // A button's ID less 180 is its type: 185 is the close button. The check box, 197, gives 17,
  // which no case names, so it ends in the default.
  switch (control_id - kGameButtonIdBase) {
    case kCloseButton:
      return CloseGame();
    case kMaximizeButton:
      return RunAction(GameAction::kMaximize);
    case kMinimizeButton:
      return RunAction(GameAction::kMinimize);
    case kTrayButton:
      return HideToTray();
    case kRestoreButton:
      return RunAction(GameAction::kRestore);
    case kFullScreenButton:
      return ToggleFullScreen();
    case kServerListButton:
      return ToggleServerList();
    case kGmChatButton:
      return OpenGmChat();
    case kReloadButton:
      return Reload();
    case kCleanCacheButton:
      return AskAndCleanCache();
    default:
      return;
  }
}

// The one place where keys, the boss key, window commands and several buttons turn into deeds.
// Maximize and restore are followed by a layout here because the calls themselves may leave the
// window as it is in full screen.
void CGameDialog::RunAction(GameAction action) {
  switch (action) {
    case GameAction::kNone:
      return;
    case GameAction::kCloseGame:
      return CloseGame();
    case GameAction::kConfirmClose:
      return ConfirmClose();
    case GameAction::kHideToTray:
      return HideToTray();
    case GameAction::kToggleFullScreen:
      return ToggleFullScreen();
    case GameAction::kMinimize:
      return window_->Show(platform::kSwMinimize);
    case GameAction::kMaximize:
      MaximizeToWorkArea();
      return Relayout();
    case GameAction::kRestore:
      RestoreNormal();
      return Relayout();
    case GameAction::kAskAndCleanCache:
      return AskAndCleanCache();
  }
}

void CGameDialog::ToggleServerList() {
  // The list is made at the first click and kept; later clicks only show or hide it.
  if (m_pServerList) return m_pServerList->ShowWindow(!m_pServerList->IsWindowVisible());
  auto list = std::make_unique<CSERVERLISTDLG>(*this);
  // A list that could not be made is dropped, so the next click tries again.
  if (!list->Create(*window_, sheet_, context_.config.GetGamePics())) return;
  m_pServerList = std::move(list);
  const Size size = m_pServerList->GetClientSize();
  // With the button at x 700 and a list 200 wide the left edge is 700 + 21 - 200 = 521, and the
  // right edge 721.
  m_pServerList->MoveWindow(
      {m_serverButtonX + kServerListRightOffset - size.width, kServerListTop});
  m_pServerList->ShowWindow(true);
  // The game window hands its focus on to its page.
  if (m_pBrowser && m_pBrowser->GetView() != nullptr) m_pBrowser->GetView()->Focus();
}

void CGameDialog::OpenGmChat() {
  if (!m_pGmChat) return;
  m_pGmChat->Show();
  // The player has now seen the chat, so the button goes back to its resting faces.
  StopGmBlink();
}

// Gives the chat button its caption and computes the place and width this needs. Only the entry
// changes here; the button itself moves with the next Relayout.
void CGameDialog::ShowGmButton(const std::string& caption) {
  CxSkinButton* button = FindButtonByTag(kGmChatButton);
  if (button == nullptr) return;
  button->SetWindowText(caption);
  const auto index = static_cast<size_t>(button->GetEntryIndex());
  GameButtonEntry& entry = m_gameButtons[index];
  const GamePicEntry& cell = CellOf(*button);
  const int32_t width =
      GmButtonWidth(context_.windows.MaxCharWidth(platform::FontKind::kDeviceDefault), caption);
  // From the configured place every time, so that the button ends where its cell ends however
  // often the page names the chat.
  entry.x = context_.config.GetGameButtons()[index].x + cell.width - width;
  entry.picWidth = width;
  button->ShowWindow(true);
}

void CGameDialog::Reload() {
  if (!m_pBrowser || m_pBrowser->GetView() == nullptr) return;
  // Shown first, so that the player sees the page load even when no game document has completed
  // yet.
  m_pBrowser->ShowPage({m_pBrowser->GetRect().Width(), m_pBrowser->GetRect().Height()});
  // Goes back to the start address, not to the page shown at the moment.
  m_pBrowser->GetView()->Navigate(m_szStartAddress);
}

// True only for OK; any other answer keeps the game open.
bool CGameDialog::AskToClose(const std::string& caption) {
  return context_.windows.ShowMessageBox(window_.get(), Settings().closeMsg, caption,
                                         platform::kMbQuestionFlags) == platform::kIdOk;
}

void CGameDialog::CloseGame() {
  if (!AskToClose(Settings().title)) return;
  // The chat goes only after the player has agreed. ConfirmClose leaves it to the destructor
  // instead.
  m_pGmChat.reset();
  RelaunchAndEnd();
}

void CGameDialog::ConfirmClose() {
  if (AskToClose(Settings().title)) RelaunchAndEnd();
}

void CGameDialog::OnCancel() {
  platform::FileSystem& files = context_.services.files;
  // The caption comes from the executable's path, where the other two closing questions use the
  // configured title.
  if (AskToClose(CloseCaption(files.ExecutablePath(), files.Separator()))) RelaunchAndEnd();
}

// A page may ask again and again before the window has ended: one new client, not one a call.
void CGameDialog::RelaunchAndEnd(const std::string& address) {
  // Only tested here; EndDialog sets the flag. Setting it before that call would make EndDialog
  // return without ending the window.
  if (ending_) return;
  Relaunch(address);
  EndDialog(platform::kIdOk);
}

void CGameDialog::SetTitleText(const std::string& title) {
  m_szTitle = CutTitle(title, context_.services.text);
  // OnPaint reads m_szTitle, so marking the title's place is enough. Without a window only the
  // text is stored.
  if (window_) window_->Invalidate(m_titleRect);
}

void CGameDialog::Relaunch(const std::string& address) {
  context_.services.processes.Start(
      RelaunchCommand(context_.services.files.ExecutablePath(), address), {});
}

void CGameDialog::EndDialog(int result) {
  // The first result stands; later calls change nothing.
  if (ending_) return;
  // Set before the loop is told to end, so that a call arriving from within EndModal returns at
  // once.
  ending_ = true;
  // A click on the icon of an ended window would bring back nothing.
  tray_icon_.reset();
  context_.windows.EndModal(*window_, result);
}

void CGameDialog::AskAndCleanCache() {
  const int answer =
      context_.windows.ShowMessageBox(window_.get(), Settings().clearFlashMsg,
                                      Settings().clearFlashTitle, platform::kMbQuestionFlags);
  if (answer == platform::kIdOk) context_.url_cache.Clear();
}

// Hidden only where the player can bring the window back: by its tray icon or the boss key.
void CGameDialog::HideToTray() {
  // The icon is made before the window hides, because whether that worked decides if hiding is
  // allowed.
  tray_icon_ = context_.windows.AddTrayIcon(
      std::string(CutToCodePage(Settings().notityTitle, kTrayTipLimit, context_.services.text)),
      [this] { OnTrayIconClicked(); });
  // With neither an icon nor the boss key the window stays in view.
  if (!tray_icon_ && !hot_key_) return;
  window_->Show(platform::kSwHide);
  if (m_pGmChat) m_pGmChat->FollowOwner(false);
  // Makes the next press of the boss key bring the window back instead of running its action.
  hidden_ = true;
}

void CGameDialog::OnTrayIconClicked() { ShowFromTray(); }

void CGameDialog::OnHotKey() {
  if (hidden_) return ShowFromTray();
  // The one place where slot 9 runs: Alt+D does what the configuration binds to F9, or nothing
  // when that slot is kNone.
  RunAction(m_shortcutHandlers[kBossKeySlot]);
}

void CGameDialog::ShowFromTray() {
  window_->Show(platform::kSwShow);
  if (m_pGmChat) m_pGmChat->FollowOwner(true);
  hidden_ = false;
  // The icon exists only while the window is hidden; HideToTray makes a new one each time.
  tray_icon_.reset();
}

// Tells the page of a right button press (kind 2) or release (kind 3) through its script. A point
// above the browser is not reported.
void CGameDialog::ReportMouseToPage(int32_t kind, Point screen, bool shift) {
  const std::optional<Point> point =
      PagePoint(screen, window_->Bounds(), placement_.Mode(), frame_.sizes);
  if (!point) return;
  // A press at (200, 100) with shift held reaches the page as clientCallJs("2", "200", "100",
  // "1"). Without an attached game document both calls do nothing.
  m_page.SendPageEvent(kind, {point->x, point->y, shift ? 1 : 0});
  m_page.CallScriptFunction("isReady");
}

void CGameDialog::OnPaint(platform::Painter& painter, const Rect& dirty) {
  const Size size = ClientSize();
  // Black lies under everything, so places without a frame piece, and the whole window in full
  // screen, are still painted.
  painter.Fill(Rect::FromSize({0, 0}, size), kBlack);
  if (placement_.IsFullScreen()) return;
  for (const FramePaintItem& item : FramePaintList(frame_.sizes, size, placement_.Mode())) {
    const Bitmap& piece = frame_.pieces[item.piece];
    if (!piece.empty()) painter.DrawBitmap(piece, {0, 0, piece.width, piece.height}, item.target);
  }
  PaintTitleBar(painter);
  // After the frame and the title bar, so that the buttons lie on top of both.
  controls_->Paint(painter, dirty);
}

// The logo is a window of its own over the title bar: nothing the bar draws covers it.
void CGameDialog::PaintTitleBar(platform::Painter& painter) {
  DrawTitle(painter);
  // With the button at x 700 the name's box runs from 600 to 700, in the height of the title.
  const Rect name{m_serverButtonX - kUserNameWidth, m_titleRect.top, m_serverButtonX,
                  m_titleRect.bottom};
  painter.DrawString(m_szUserName, name, m_titleColour, platform::FontKind::kBoldGui,
                     platform::TextAlign::kRight);
  const GlobalSettings& settings = Settings();
  if (logo_visible_ && !logo_.empty()) {
    painter.DrawBitmap(logo_, {0, 0, logo_.width, logo_.height},
                       Rect::FromSize({settings.logx, settings.logy}, {logo_.width, logo_.height}));
  }
}

void CGameDialog::DrawTitle(platform::Painter& painter) {
  painter.Fill(m_titleRect, kTitleBackground);
  painter.DrawString(m_szTitle, m_titleRect, m_titleColour, platform::FontKind::kBoldGui,
                     platform::TextAlign::kLeft);
}

bool CGameDialog::OnTitleBarButton(Point client) const {
  // controls_ is made after the window, so it may still be missing when the first question comes.
  return controls_ && controls_->ButtonAt(client) != nullptr;
}

int CGameDialog::OnHitTest(Point screen) {
  const Rect bounds = window_->Bounds();
  // Buttons are asked first because they lie in the title band: the frame's answer there could
  // start a move of the window instead of a click.
  if (OnTitleBarButton({screen.x - bounds.left, screen.y - bounds.top})) return platform::kHtClient;
  return FrameHitTest(frame_.sizes, bounds, screen, placement_.Mode());
}

// Offers an event in a fixed order: the right button goes to the page, then the controls may take
// the event, and only what they leave reaches the frame for the cursor, double clicks, moving and
// resizing.
void CGameDialog::OnMouse(const platform::MouseEvent& event) {
  using platform::MouseAction;
  using platform::MouseButton;
  if (event.button == MouseButton::kRight) {
    if (event.action == MouseAction::kDown || event.action == MouseAction::kUp) {
      ReportMouseToPage(event.action == MouseAction::kDown ? 2 : 3, event.screen,
                        event.modifiers.shift);
    }
    // Right button events end here in any case, so the controls and the frame do not see them.
    return;
  }
  if (controls_->RouteMouse(event)) return;
  const int hit = OnHitTest(event.screen);
  if (event.action == MouseAction::kMove) window_->SetCursor(CursorForHitTest(hit));
  if (event.button != MouseButton::kLeft) return;
  if (event.action == MouseAction::kDoubleClick) return OnDoubleClick(event.screen);
  // A press on the caption or an edge is handed to the window system, which moves or resizes by
  // the part that was hit.
  if (event.action == MouseAction::kDown && hit != platform::kHtClient) {
    window_->BeginMoveOrResize(hit);
  }
}

// On the title band: the maximized window restores, the normal one maximizes.
void CGameDialog::OnDoubleClick(Point screen) {
  if (placement_.IsFullScreen()) return;
  const Rect bounds = window_->Bounds();
  if (placement_.IsMaximized()) {
    // The first row and the row just below the band do not count: with the window's top at 0 and a
    // band of 32, y from 1 to 31 restores.
    if (screen.y <= bounds.top || screen.y >= bounds.top + frame_.TitleHeight()) return;
    RestoreNormal();
  } else {
    // The hit test rules out the edges and the buttons, which also lie along the top of the normal
    // window.
    if (OnHitTest(screen) != platform::kHtCaption) return;
    MaximizeToWorkArea();
  }
  Relayout();
}

bool CGameDialog::OnKeyDown(const platform::KeyEvent& event) {
  const KeyDecision decision = FilterGameKey(m_shortcutHandlers, event.virtual_key);
  // For a key that is no function key the action is kNone, so nothing runs and the page gets the
  // key.
  RunAction(decision.action);
  return decision.swallow;
}

void CGameDialog::OnSizing(Rect& bounds) {
  // The rectangle is corrected in place while the player drags, against the minimum that
  // OnInitDialog capped at the work area.
  bounds = LimitSizing(bounds, {m_minWidth, m_minHeight});
}

void CGameDialog::OnResized(const Rect&) {
  // In full screen EnterFullScreen lays out by itself, and before the window is fully built there
  // is nothing to place.
  if (!m_bLayoutReady || placement_.IsFullScreen()) return;
  Relayout();
}

void CGameDialog::OnFocusLost() {
  if (controls_) controls_->OnFocusLost();
}

void CGameDialog::OnShown() {
  // The callback is taken out before it runs, so it runs once even if the window is shown again,
  // also from within the call.
  if (on_screen_) std::exchange(on_screen_, nullptr)();
}

void CGameDialog::OnMaximizeRequested() {
  // A request that comes in full screen or when already maximized is dropped, so the state kept
  // for leaving full screen does not change.
  if (!placement_.IsFullScreen() && !placement_.IsMaximized()) RunAction(GameAction::kMaximize);
}

void CGameDialog::OnRestoreRequested() {
  if (!placement_.IsFullScreen() && placement_.IsMaximized()) RunAction(GameAction::kRestore);
}

platform::WindowState CGameDialog::State() const {
  switch (placement_.Mode()) {
    case GameWindowMode::kMaximized:
      return platform::WindowState::kMaximized;
    case GameWindowMode::kFullScreen:
      return platform::WindowState::kFullScreen;
    case GameWindowMode::kNormal:
      break;
  }
  return platform::WindowState::kNormal;
}

// False lets each navigation go ahead; which document counts as the game's is decided when it
// completes.
bool CGameDialog::OnBeforeNavigate(int, const std::string&, bool) { return false; }

void CGameDialog::OnDocumentComplete(int control_id, const std::string& url, bool main_frame) {
  if (control_id != kGameBrowserId || !m_pBrowser) return;
  // A foreign document in the main frame detaches the script calls here but leaves the page as
  // visible as it was.
  if (!m_page.FollowDocument(*m_pBrowser, url, main_frame)) return;
  // The first game document ends the hidden state that Open began; from then on moves of the
  // window reach the view.
  m_pBrowser->ShowWholePage();
  if (CxSkinButton* reload = FindButtonByTag(kReloadButton)) reload->EnableWindow(true);
}

bool CGameDialog::OnPageRightButton(int, bool pressed, Point screen, bool shift) {
  ReportMouseToPage(pressed ? 2 : 3, screen, shift);
  // The page gets the click by the script call alone: letting it through as well would deliver it
  // twice.
  return true;
}

void CGameDialog::OnJsCallClient(const JsCallClientCommand& command) {
  switch (command.code) {
    case 1:
      // Ends the window without starting a new client, unlike code 2.
      return EndDialog(platform::kIdOk);
    case 2:
      return RelaunchAndEnd();
    case 4:
      // An absent text or an address that is no web address leaves the button's link as it was.
      if (command.text && IsBrowsableAddress(*command.text)) {
        if (CxSkinButton* link = FindButtonByTag(kPageLinkButton))
          link->SetLinkAddress(*command.text);
      }
      return;
    case 6:
      // Only the title's place is drawn again, with the window's next frame: nothing of the
      // layout depends on the title, and a page may change it thousands of times a second.
      if (command.text) {
        SetTitleText(TitleWithValue(Settings().title, *command.text, context_.services.text));
      }
      return;
    default:
      return;
  }
}

void CGameDialog::OnGetGsName(const std::optional<std::string>& name) {
  // Cleared even when no name came, so that leaving full screen no longer hides the chat button.
  m_bGmButtonHidden = false;
  if (!m_pGmChat || !name) return;
  // A newer name replaces one still waiting: of three names within one tick only the third reaches
  // the chat.
  pending_chat_name_ = *name;
  RelayoutSoon();
}

void CGameDialog::OnGetNewMsg() {
  // Without a chat window the button would have nothing to open, so it does not blink.
  if (m_pGmChat) StartGmBlink();
}

void CGameDialog::OnRo360Zedo() {
  if (placement_.HasRestoreRect()) RelayoutSoon();
}

// The window paints its own frame, so its client area is its whole bounds; OnHitTest converts
// screen points on the same footing.
Size CGameDialog::ClientSize() const {
  const Rect bounds = window_->Bounds();
  return {bounds.Width(), bounds.Height()};
}

}  // namespace launcher
