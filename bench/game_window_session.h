#pragma once

// The game window as the client runs it, for the benchmarks of its drawing on each backend: the
// demo skin's settings from a packed client, then the window's own modal loop, with the work
// run inside it once the page has had time to load.
#include <cstdio>
#include <functional>
#include <string>

#include "game/game_dialog.h"
#include "package/launcher_config.h"

namespace launcher::bench {

inline bool LoadPackedSettings(LauncherConfig& config, const std::string& packed_client) {
  if (config.OpenPackageAt(packed_client) && config.LoadIni("config/cg.txt") &&
      config.ParseSettings()) {
    return true;
  }
  std::fputs("the packed demo client did not load\n", stderr);
  return false;
}

// The maximized window's client area, where a full repaint draws.
inline platform::Rect ClientArea(const CGameDialog& dialog) {
  const platform::Rect bounds = dialog.GetWindow()->Bounds();
  return platform::Rect::FromSize({0, 0}, {bounds.Width(), bounds.Height()});
}

// Runs `work` in the window's loop `settle_ms` after it starts, then ends the loop; false when
// the window ended first.
inline bool RunInGameWindow(const GameWindowContext& context, const std::string& start_address,
                            unsigned settle_ms, const std::function<void(CGameDialog&)>& work) {
  CGameDialog dialog(context);
  dialog.SetStartAddress(start_address);
  int timer = 0;
  bool ran = false;
  timer = context.windows.StartTimer(settle_ms, [&] {
    context.windows.StopTimer(timer);
    work(dialog);
    ran = true;
    context.windows.EndModal(*dialog.GetWindow(), 0);
  });
  dialog.DoModal();
  if (!ran) std::fputs("the game window ended before the benchmarks\n", stderr);
  return ran;
}

}  // namespace launcher::bench
