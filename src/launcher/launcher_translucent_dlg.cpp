/*
 * Passes what happens to the skinned login window on to a companion object that owns the controls.
 * The companion exists only once CreateCompanion has run, so close requests and commands before
 * that do nothing; key presses are judged here without it.
 */
#include "launcher/launcher_translucent_dlg.h"

namespace launcher {

// The order of the tests decides: Shift+Enter passes because Return is tested first, and Ctrl+F5
// is swallowed even in the web view because function keys are tested before for_web_view.
bool IsLauncherKeySwallowed(const platform::KeyEvent& event) {
  const int key = event.virtual_key;
  if (key == platform::kVkReturn || key == platform::kVkEscape) return false;
  if (key >= platform::kVkF1 && key <= platform::kVkF12) return true;
  if (event.for_web_view) return false;
  return event.modifiers.control || event.modifiers.shift;
}

CLauncherTranslucentDlg::CLauncherTranslucentDlg(const LauncherWindowContext& context,
                                                 const Bitmap& background,
                                                 const std::string& start_address)
    : CTranslucentDialog(context.windows, background, "launcher",
                         context.config.GetSettings().title),
      context_(context),
      m_szStartAddress(start_address) {}

CLauncherTranslucentDlg::~CLauncherTranslucentDlg() = default;

void CLauncherTranslucentDlg::CreateCompanion() {
  m_pCompanion = std::make_unique<CLauncherStandardDlg>(context_, *this);
  // The address goes in before OnInitDialog makes the controls.
  m_pCompanion->SetStartAddress(m_szStartAddress);
  m_pCompanion->OnInitDialog();
}

bool CLauncherTranslucentDlg::OnKeyDown(const platform::KeyEvent& event) {
  return IsLauncherKeySwallowed(event);
}

// The window manager's close box asks the close button's question.
void CLauncherTranslucentDlg::OnCloseRequested() {
  if (m_pCompanion) m_pCompanion->OnCloseButton();
}

void CLauncherTranslucentDlg::OnCommand(int control_id) {
  if (m_pCompanion) m_pCompanion->OnCommand(control_id);
}

}  // namespace launcher
