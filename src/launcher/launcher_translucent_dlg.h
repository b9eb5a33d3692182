#pragma once

#include <memory>
#include <string>

#include "launcher/launcher_standard_dlg.h"
#include "launcher/launcher_window_context.h"
#include "platform/bitmap.h"
#include "skin/translucent_dialog.h"

namespace launcher {

// Whether the launcher swallows a key: Enter and Escape always reach the page (and never
// close the launcher), F1 to F12 never do, and a key held with Ctrl or Shift is swallowed
// unless it goes to the page, where the player types the login.
bool IsLauncherKeySwallowed(const platform::KeyEvent& event);

// The login window: the skin picture config/main1.png with the controls of the [linkN]
// sections, on one skinned window.
class CLauncherTranslucentDlg final : public CTranslucentDialog {
 public:
  // The picture must outlive the window. The start address holds at most 255 bytes.
  CLauncherTranslucentDlg(const LauncherWindowContext& context, const Bitmap& background,
                          const std::string& start_address);
  ~CLauncherTranslucentDlg() override;

  bool OnKeyDown(const platform::KeyEvent& event) override;
  void OnCloseRequested() override;

  CLauncherStandardDlg* GetCompanion() const { return m_pCompanion.get(); }

 protected:
  void CreateCompanion() override;
  void OnCommand(int control_id) override;

 private:
  LauncherWindowContext context_;
  std::string m_szStartAddress;
  std::unique_ptr<CLauncherStandardDlg> m_pCompanion;
};

}  // namespace launcher
