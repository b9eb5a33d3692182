/*
 * Lays out the server panel from a fixed template in dialog units and carries out its two
 * commands, changing server and logging out. Create turns the template into pixels and makes the
 * controls, which are then found by ID. The combo box and m_servers are kept in the same order, so
 * the selected index leads straight to an address. A change of server acts on the game window: its
 * reload button, browser, start address and title.
 */
#include "game/server_list_dlg.h"

#include <algorithm>
#include <cstdlib>

#include "game/game_commands.h"
#include "game/game_dialog.h"
#include "package/utf8_text.h"

namespace launcher {
namespace {

using platform::Colour;
using platform::ControlColours;
using platform::ControlKind;
using platform::MakeColour;
using platform::TextAlign;

constexpr platform::Size kDialogBaseUnits{6, 13};
// In pixels the panel is 329 x 72: 219 * 6 / 4 = 328.5 and 44 * 13 / 8 = 71.5, both rounded up.
constexpr int32_t kTemplateWidth = 219;
constexpr int32_t kTemplateHeight = 44;
constexpr size_t kLogoutTextLimit = 254;
// Counted from 1, so the faces come from cells[17].
constexpr size_t kChangeButtonCell = 18;
// The frame's pen is 4 pixels wide and runs along the client edges: half of it lies inside.
constexpr int32_t kFramePenWidth = 4;
constexpr Colour kFrameColour = MakeColour(42, 37, 33);

constexpr Colour kBlack = 0;
constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr ControlColours kCaptionColours{.text = MakeColour(212, 165, 95), .background = kBlack};
constexpr ControlColours kListColours{.text = kBlack, .background = kWhite};
constexpr ControlColours kActionColours{.text = MakeColour(255, 225, 170), .background = kBlack};
constexpr ControlColours kNameColours{.text = kWhite, .background = kBlack};

struct TemplateControl {
  int id;
  ControlKind kind;
  int32_t x, y, width, height;  // dialog units
  TextAlign align;
  // Makes a static report its clicks; in the template only the log-out text needs it.
  bool notify;
  const char* text;
  ControlColours colours;
};

// The combo box is 194 units high in a 44-unit panel because, as in Windows dialog templates, its
// height includes the dropped-down list.
constexpr TemplateControl kTemplate[] = {
    {kCurrentServerCaptionId, ControlKind::kStatic, 8, 8, 71, 8, TextAlign::kLeft, false,
     "您当前所在的区服 :", kCaptionColours},
    {kOtherServersCaptionId, ControlKind::kStatic, 9, 25, 62, 8, TextAlign::kLeft, false,
     "选择其他服务器 :", kCaptionColours},
    {kServerComboId, ControlKind::kComboBox, 80, 23, 84, 194, TextAlign::kLeft, false, "",
     kListColours},
    {kChangeServerId, ControlKind::kPushButton, 170, 22, 46, 14, TextAlign::kCentre, false, "换 服",
     kActionColours},
    {kLogoutId, ControlKind::kStatic, 192, 8, 22, 8, TextAlign::kLeft, true, "[注销]",
     kActionColours},
    {kServerNameId, ControlKind::kStatic, 80, 8, 82, 8, TextAlign::kCentre, false, "区服名称",
     kNameColours},
};

// MulDiv: the product over the divisor, halves rounded away from zero.
int32_t MulDiv(int32_t value, int32_t multiplier, int32_t divisor) {
  // The product is taken in 64 bits so that it cannot overflow. Half the divisor, which must be
  // positive, is added with the product's sign before the division truncates: 3 * 6 / 4 gives 20 /
  // 4 = 5, and -3 * 6 / 4 gives -5.
  const int64_t product = static_cast<int64_t>(value) * multiplier;
  const int64_t half = divisor / 2;
  return static_cast<int32_t>(product >= 0 ? (product + half) / divisor
                                           : (product - half) / divisor);
}

}  // namespace

// Horizontal units are quarters of the base width and vertical ones eighths of the base height.
// Position and size are rounded separately: the combo box's 80, 23, 84, 194 becomes 120, 37, 126,
// 315.
platform::Rect DialogUnitsToPixels(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t left = MulDiv(x, kDialogBaseUnits.width, 4);
  const int32_t top = MulDiv(y, kDialogBaseUnits.height, 8);
  return platform::Rect::FromSize({left, top}, {MulDiv(width, kDialogBaseUnits.width, 4),
                                                MulDiv(height, kDialogBaseUnits.height, 8)});
}

std::string TitleWithChosenServer(const std::string& title, const std::string& server_name,
                                  platform::TextCodec& codec) {
  // Only the first dash counts: "Game-One" with server "S2" becomes "Game-S2--One". Just the
  // joined text is cut; a title without a dash is returned untouched.
  const size_t dash = title.find('-');
  if (dash == std::string::npos) return title;
  const std::string joined =
      title.substr(0, dash + 1) + server_name + "--" + title.substr(dash + 1);
  return CutTitle(joined, codec);
}

CSERVERLISTDLG::CSERVERLISTDLG(CGameDialog& game) : game_(game) {}

// A failure halfway leaves the panel and the controls made so far in place; GetDlgItem answers
// null for the others.
bool CSERVERLISTDLG::Create(platform::Window& parent, const Bitmap& sheet,
                            const std::vector<GamePicEntry>& cells) {
  const platform::Size size = GetClientSize();
  panel_ = parent.CreatePanel({.bounds = platform::Rect::FromSize(position_, size),
                               .background = kBlack,
                               .frame = kFrameColour,
                               .frame_width = kFramePenWidth / 2});
  if (!panel_) return false;
  for (const TemplateControl& item : kTemplate) {
    platform::ControlSpec spec{
        .kind = item.kind,
        .id = item.id,
        .bounds = DialogUnitsToPixels(item.x, item.y, item.width, item.height),
        .text = item.text,
        .colours = item.colours,
        .align = item.align,
        .notify = item.notify,
        .faces = {}};
    // With fewer than 18 cells the faces stay empty and the button is made without pictures.
    if (item.id == kChangeServerId && cells.size() >= kChangeButtonCell) {
      const GamePicEntry& cell = cells[kChangeButtonCell - 1];
      for (int32_t frame = 0; frame < 3; ++frame) {
        spec.faces[static_cast<size_t>(frame)] = CropFrame(sheet, cell, frame);
      }
    }
    std::unique_ptr<platform::Control> control = panel_->CreateControl(spec, *this);
    if (!control) return false;
    controls_[item.id] = std::move(control);
  }
  return true;
}

platform::Size CSERVERLISTDLG::GetClientSize() const {
  const platform::Rect rect = DialogUnitsToPixels(0, 0, kTemplateWidth, kTemplateHeight);
  return {rect.Width(), rect.Height()};
}

// The position is kept even before the panel exists, and Create then places the panel there.
void CSERVERLISTDLG::MoveWindow(platform::Point client) {
  position_ = client;
  if (panel_) panel_->SetBounds(platform::Rect::FromSize(client, GetClientSize()));
}

void CSERVERLISTDLG::ShowWindow(bool visible) {
  if (panel_) panel_->Show(visible);
}

bool CSERVERLISTDLG::IsWindowVisible() const { return panel_ && panel_->IsVisible(); }

platform::Control* CSERVERLISTDLG::GetDlgItem(int control_id) const {
  const auto found = controls_.find(control_id);
  return found == controls_.end() ? nullptr : found->second.get();
}

// The list chooses where the name goes, and the entry is inserted at the same index. With "A" and
// "C" listed, "B" gets index 1 and pushes C's entry to 2 in both.
bool CSERVERLISTDLG::AddServer(const ServerEntry& entry) {
  platform::Control* list = GetDlgItem(kServerComboId);
  if (list == nullptr || m_servers.size() >= kMaxServers) return false;
  const int index = list->AddItem(entry.name);
  // A negative index means the list refused the item; an index equal to the size appends.
  if (index < 0 || static_cast<size_t>(index) > m_servers.size()) return false;
  m_servers.insert(m_servers.begin() + index, entry);
  return true;
}

// While this text is empty, OnLogout does nothing.
void CSERVERLISTDLG::SetLogoutText(const std::string& text) {
  m_logoutText = std::string(CutUtf8(text, kLogoutTextLimit));
}

void CSERVERLISTDLG::OnControlCommand(int control_id) {
  if (control_id == kChangeServerId) return OnChangeServer();
  if (control_id == kLogoutId) return OnLogout();
}

// All checks come before the first change, so an early return leaves the page, the title and the
// buttons as they were.
void CSERVERLISTDLG::OnChangeServer() {
  platform::Control* list = GetDlgItem(kServerComboId);
  if (list == nullptr) return;
  const int selection = list->GetSelection();
  // The selection is negative when no server is chosen.
  if (selection < 0 || static_cast<size_t>(selection) >= m_servers.size()) return;
  // A change still loading keeps the reload button disabled.
  CxSkinButton* reload = game_.FindButtonByTag(kReloadButton);
  if (reload == nullptr || !reload->IsWindowEnabled()) return;
  CWebBrowserEx* browser = game_.GetBrowser();
  platform::WebView* view = browser != nullptr ? browser->GetView() : nullptr;
  if (view == nullptr) return;
  const ServerEntry& entry = m_servers[static_cast<size_t>(selection)];
  view->SetRedraw(false);
  // Disabled before navigating, so the check above turns away a second change until the button is
  // enabled again.
  reload->EnableWindow(false);
  game_.SetStartAddress(entry.address);
  view->Navigate(entry.address);
  if (platform::Control* name = GetDlgItem(kServerNameId)) name->SetText(entry.name);
  // Built from the configured title, not the one on show, so a later change replaces the earlier
  // server's name instead of adding to it.
  game_.SetTitleText(
      TitleWithChosenServer(game_.GetConfiguredTitle(), entry.name, game_.GetTextCodec()));
}

void CSERVERLISTDLG::OnLogout() {
  if (m_logoutText.empty()) return;
  game_.RelaunchAndEnd(m_logoutText);
}

}  // namespace launcher
