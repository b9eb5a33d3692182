#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browser/web_browser_ex.h"
#include "launcher/launcher_window_context.h"
#include "platform/geometry.h"
#include "skin/skin_button.h"

namespace launcher {

class CLauncherTranslucentDlg;

// Control IDs: a link button is 200 + its type, the k-th html area 150 + k.
inline constexpr int kLinkButtonIdBase = 200;
inline constexpr int kMinimizeButtonId = 202;
inline constexpr int kCloseButtonId = 203;
inline constexpr int kFirstHtmlAreaId = 150;
// Most bytes of the start address the controls keep (their buffer holds 255 with the
// terminator), one less than the launcher window takes.
inline constexpr size_t kStartAddressLimit = 254;

// The launcher's controls: the link buttons and html areas of the [linkN] sections, the
// game-entry rule and the minimise and close buttons.
class CLauncherStandardDlg final : public BrowserEventSink {
 public:
  CLauncherStandardDlg(const LauncherWindowContext& context, CLauncherTranslucentDlg& partner);
  ~CLauncherStandardDlg() override;
  CLauncherStandardDlg(const CLauncherStandardDlg&) = delete;
  CLauncherStandardDlg& operator=(const CLauncherStandardDlg&) = delete;

  // Cut to kStartAddressLimit bytes, at a character's boundary.
  void SetStartAddress(const std::string& address);
  const std::string& GetStartAddress() const { return m_szStartAddress; }

  // Starts the update check, then makes the controls in the order of their sections. False
  // when a picture or a control could not be had: the controls made so far stay.
  bool OnInitDialog();

  // The game-entry rule: an address containing `gameheader`, in any frame, becomes the game
  // address; the navigation is cancelled and the launcher ends. An empty `gameheader` never
  // hands over.
  bool OnBeforeNavigate(int control_id, const std::string& url, bool main_frame) override;
  // The first real page makes every html area visible at the size of the last one.
  void OnDocumentComplete(int control_id, const std::string& url, bool main_frame) override;

  void OnCommand(int control_id);
  void OnMinimizeButton();
  // Asks the `closeMsg` question; only OK ends the launcher, without a game address.
  void OnCloseButton();

  const std::vector<CxSkinButton*>& GetButtons() const { return m_buttons; }
  const std::vector<std::unique_ptr<CWebBrowserEx>>& GetBrowsers() const { return m_browsers; }
  const platform::Rect& GetHtmlRect() const { return m_htmlRect; }

 private:
  bool MakeLinkButton(int number, const LinkEntry& link);
  bool MakeHtmlArea(const LinkEntry& link);
  bool MayHandOver(const std::string& url, bool main_frame) const;
  void EndLauncher();

  LauncherWindowContext context_;
  CLauncherTranslucentDlg& m_pPartner;
  std::string m_szStartAddress;
  std::vector<CxSkinButton*> m_buttons;  // owned by the window's controls
  std::vector<std::unique_ptr<CWebBrowserEx>> m_browsers;
  platform::Rect m_htmlRect;
  bool ending_ = false;  // the launcher ends with the next turn of the loop
};

}  // namespace launcher
