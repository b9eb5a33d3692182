#include "win32/browser_lockdown.h"

#include <windows.h>

#include <urlmon.h>

#include "win32/browser_emulation.h"

namespace launcher::platform::win32_backend {

void LockDownBrowserControl() {
  // A feature on is its restriction on: MIME sniffing on means the sniffing restrictions apply.
  constexpr INTERNETFEATURELIST kRestrictions[] = {
      FEATURE_LOCALMACHINE_LOCKDOWN, FEATURE_ZONE_ELEVATION, FEATURE_MIME_SNIFFING,
      FEATURE_RESTRICT_ACTIVEXINSTALL, FEATURE_DISABLE_MK_PROTOCOL};
  for (const INTERNETFEATURELIST feature : kRestrictions) {
    CoInternetSetFeatureEnabled(feature, SET_FEATURE_ON_PROCESS, TRUE);
  }
  // Windows reads these two only from the feature-control keys: local-machine lockdown takes no
  // process setting, and blocking local-machine script has no process switch at all.
  SetFeatureControlForThisProgram(L"FEATURE_LOCALMACHINE_LOCKDOWN", 1);
  SetFeatureControlForThisProgram(L"FEATURE_BLOCK_LMZ_SCRIPT", 1);
}

}  // namespace launcher::platform::win32_backend
