#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "package/launcher_config.h"
#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/geometry.h"
#include "platform/text_codec.h"
#include "platform/window.h"

namespace launcher {

class CGameDialog;

// Control IDs of the server list panel.
inline constexpr int kCurrentServerCaptionId = 1032;
inline constexpr int kOtherServersCaptionId = 1034;
inline constexpr int kServerComboId = 1035;
inline constexpr int kChangeServerId = 1036;
inline constexpr int kLogoutId = 1037;
inline constexpr int kServerNameId = 1038;

struct ServerEntry {
  std::string address;
  std::string name;
  std::string note;  // kept with the entry, read by nothing
};

// A dialog-unit rectangle in pixels, with the base units of the panel's font ("MS Shell Dlg"
// 8 at 96 dpi: 6 x 13), rounded as the dialog manager rounds.
platform::Rect DialogUnitsToPixels(int32_t x, int32_t y, int32_t width, int32_t height);

// The title after a change of server: the server's name and "--" go right after the first "-"
// of the configured title, within the title's bytes; a title without "-" stays as it is.
std::string TitleWithChosenServer(const std::string& title, const std::string& server_name,
                                  platform::TextCodec& codec);

// The small black panel that drops down below the game window's title bar: the current
// server's name, a list of other servers and the button that changes to the chosen one. The
// game window makes it on first use and shows or hides it; it lives as long as that window.
class CSERVERLISTDLG final : public platform::ControlEvents {
 public:
  static constexpr size_t kMaxServers = 10000;

  explicit CSERVERLISTDLG(CGameDialog& game);
  CSERVERLISTDLG(const CSERVERLISTDLG&) = delete;
  CSERVERLISTDLG& operator=(const CSERVERLISTDLG&) = delete;

  // The panel in `parent`'s client area, hidden, at its template's size, with its controls;
  // the change button takes its faces from the sprite sheet's 18th cell when there is one.
  // False when the window system could not make it.
  bool Create(platform::Window& parent, const Bitmap& sheet,
              const std::vector<GamePicEntry>& cells);
  platform::Size GetClientSize() const;
  // To `client` of the game window's client area, at the panel's own size.
  void MoveWindow(platform::Point client);
  void ShowWindow(bool visible);
  bool IsWindowVisible() const;

  // A server for the list: its entry goes where its name sorts, beside its item. False when
  // the list is full.
  bool AddServer(const ServerEntry& entry);
  // The argument of the restart that a log-out makes; at most 254 bytes.
  void SetLogoutText(const std::string& text);

  void OnChangeServer();
  void OnLogout();
  void OnControlCommand(int control_id) override;

  platform::Panel* GetPanel() const { return panel_.get(); }
  platform::Control* GetDlgItem(int control_id) const;
  const std::vector<ServerEntry>& GetServers() const { return m_servers; }

 private:
  CGameDialog& game_;
  std::string m_logoutText;
  std::vector<ServerEntry> m_servers;  // entry i belongs to item i of the list
  std::unique_ptr<platform::Panel> panel_;
  std::map<int, std::unique_ptr<platform::Control>> controls_;  // go before their panel
  platform::Point position_;
};

}  // namespace launcher
