#include "launcher/launcher_standard_dlg.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "browser/web_address.h"
#include "launcher/launcher_translucent_dlg.h"
#include "package/utf8_text.h"
#include "platform/message_box.h"
#include "skin/close_caption.h"

namespace launcher {
namespace {

using platform::Rect;

constexpr int32_t kHtmlAreaType = 4;

bool IsLinkButtonType(int32_t type) { return type >= 1 && type <= 3; }

std::string FaceEntry(int number, const char* face) {
  return "config/" + std::to_string(number) + "_" + face + ".png";
}

// A rectangle from the numbers of a section, which come from outside: a negative size is
// empty and no edge runs past 32 bits.
Rect SectionRect(int32_t x, int32_t y, int64_t width, int64_t height) {
  const auto edge = [](int64_t start, int64_t length) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(start + std::max<int64_t>(length, 0), INT32_MIN, INT32_MAX));
  };
  return {x, y, edge(x, width), edge(y, height)};
}

}  // namespace

CLauncherStandardDlg::CLauncherStandardDlg(const LauncherWindowContext& context,
                                           CLauncherTranslucentDlg& partner)
    : context_(context), m_pPartner(partner) {}

CLauncherStandardDlg::~CLauncherStandardDlg() = default;

void CLauncherStandardDlg::SetStartAddress(const std::string& address) {
  m_szStartAddress = CutUtf8(address, kStartAddressLimit);
}

bool CLauncherStandardDlg::OnInitDialog() {
  if (context_.start_update_check) context_.start_update_check();
  const std::vector<LinkEntry>& links = context_.config.GetLinks();
  for (size_t index = 0; index < links.size(); ++index) {
    const LinkEntry& link = links[index];
    // N of [linkN]: the 1-based position in the list.
    const int number = static_cast<int>(index) + 1;
    if (IsLinkButtonType(link.type) && !MakeLinkButton(number, link)) return false;
    if (link.type == kHtmlAreaType && !MakeHtmlArea(link)) return false;
  }
  return true;
}

bool CLauncherStandardDlg::MakeLinkButton(int number, const LinkEntry& link) {
  Bitmap normal;
  if (!context_.config.LoadImage(FaceEntry(number, "n"), normal)) return false;
  // The button takes its normal face's size; the section's width and height are not used.
  CxSkinButton& button = m_pPartner.GetControls().AddButton(
      kLinkButtonIdBase + link.type, SectionRect(link.x, link.y, normal.width, normal.height));
  m_buttons.push_back(&button);
  Bitmap pressed;
  Bitmap over;
  if (!context_.config.LoadImage(FaceEntry(number, "d"), pressed) ||
      !context_.config.LoadImage(FaceEntry(number, "o"), over)) {
    return false;
  }
  button.ApplySkin(std::move(normal), std::move(pressed), std::move(over), SkinDrawMode::kCopy);
  button.SetLinkAddress(link.url);
  button.SetTag(static_cast<uint8_t>(link.type));
  return true;
}

bool CLauncherStandardDlg::MakeHtmlArea(const LinkEntry& link) {
  const int control_id = kFirstHtmlAreaId + static_cast<int>(m_browsers.size());
  m_browsers.push_back(std::make_unique<CWebBrowserEx>(*this, context_.windows, control_id));
  CWebBrowserEx& area = *m_browsers.back();
  m_htmlRect = SectionRect(link.x, link.y, link.width, link.height);
  if (!area.Create(*m_pPartner.GetWindow(), m_htmlRect)) return false;
  area.Open(kLauncherAreaOpening, m_szStartAddress.empty() ? link.url : m_szStartAddress);
  return true;
}

bool CLauncherStandardDlg::OnBeforeNavigate(int control_id, const std::string& url,
                                            bool main_frame) {
  if (control_id != kFirstHtmlAreaId) return false;
  // Ending: the first game address stands and nothing navigates any more.
  if (ending_) return true;
  const std::string& game_header = context_.config.GetGameHeader();
  // Every address holds an empty text: it would hand "about:blank", the area's first page, to
  // the game window before any page is seen.
  if (game_header.empty() || url.find(game_header) == std::string::npos) return false;
  // A game address that may not be handed over goes nowhere else either.
  if (!MayHandOver(url, main_frame)) return true;
  context_.set_game_address(url);
  EndLauncher();
  return true;
}

// Only a web address leads into the game. A frame (an advertisement, say) may lead only to the
// platform's own hosts, while a login form in a frame of the platform keeps working.
bool CLauncherStandardDlg::MayHandOver(const std::string& url, bool main_frame) const {
  if (!ParseWebAddress(url)) return false;
  if (main_frame) return true;
  const std::optional<platform::TrustedHost> platform_hosts =
      TrustedHostOf(context_.config.GetSettings().urlplatform);
  return platform_hosts && IsTrustedDocument(url, *platform_hosts);
}

void CLauncherStandardDlg::OnDocumentComplete(int control_id, const std::string& url, bool) {
  if (control_id != kFirstHtmlAreaId || !IsFirstRealPage(url)) return;
  for (const std::unique_ptr<CWebBrowserEx>& area : m_browsers) {
    area->ShowPage({m_htmlRect.Width(), m_htmlRect.Height()});
  }
}

void CLauncherStandardDlg::OnCommand(int control_id) {
  if (control_id == kMinimizeButtonId) OnMinimizeButton();
  if (control_id == kCloseButtonId) OnCloseButton();
}

void CLauncherStandardDlg::OnMinimizeButton() {
  m_pPartner.GetWindow()->Show(platform::kSwMinimize);
}

void CLauncherStandardDlg::OnCloseButton() {
  platform::FileSystem& files = context_.services.files;
  const std::string caption = CloseCaption(files.ExecutablePath(), files.Separator());
  const int answer = context_.windows.ShowMessageBox(m_pPartner.GetWindow(),
                                                     context_.config.GetSettings().closeMsg,
                                                     caption, platform::kMbQuestionFlags);
  if (answer == platform::kIdOk) EndLauncher();
}

void CLauncherStandardDlg::EndLauncher() {
  ending_ = true;
  m_pPartner.EndDialog(platform::kIdOk);
}

}  // namespace launcher
