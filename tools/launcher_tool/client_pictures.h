#pragma once

#include <string>
#include <vector>

#include "headless_window_system.h"
#include "linux/cairo_bitmap.h"
#include "package/launcher_config.h"
#include "platform/services.h"

namespace launcher::tool {

// One picture of the preview and the name of its file.
struct NamedPicture {
  std::string name;
  platform::linux_backend::CairoSurface surface;  // none when the window is too large to draw
  platform::Rect window;                          // the window's bounds when it was drawn
};

// The desktop the client is pictured on: a common laptop screen with a panel along its bottom.
inline constexpr platform::Size kPreviewScreen{1366, 768};
inline constexpr platform::Rect kPreviewWorkArea{0, 0, 1366, 728};

// The launcher window as the client makes and paints it, its buttons in their normal,
// mouse-over and pressed faces (launcher.png, launcher-over.png, launcher-pressed.png), its
// html areas marked where the login page would show. Nothing, after `failure`, without a
// background picture.
std::vector<NamedPicture> PictureLauncher(LauncherConfig& config, platform::Services& services,
                                          std::string& failure);

// The game window maximized in the work area, normal at its minimum size and full screen
// (game-maximized.png, game-normal.png, game-full-screen.png), and the GM chat window
// (gm-chat.png), pages marked where they would show. Nothing, after `failure`, when the game
// window does not start.
std::vector<NamedPicture> PictureGameWindows(LauncherConfig& config, platform::Services& services,
                                             std::string& failure);

}  // namespace launcher::tool
