#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/launcher_app.h"
#include "app/window_factory.h"

namespace launcher::testing {

// Windows that write what happens to them into one shared log, in order. The launcher window
// hands `game_address` to the application while it runs, when one is set.
class RecordingWindows : public WindowFactory {
 public:
  std::unique_ptr<LauncherWindow> CreateLauncherWindow(BackgroundImage& background,
                                                       const std::string& start_address,
                                                       LauncherApp& app) override;
  std::unique_ptr<GameWindow> CreateGameWindow(LauncherApp& app) override;

  std::string game_address;
  // Whether the game window comes on screen while it runs (not when its start-up fails).
  bool game_comes_on_screen = true;
  // Where the launcher window says it is.
  std::optional<platform::Rect> launcher_bounds;
  std::vector<std::string> log;
  // Size of the background the launcher window was given.
  int background_width = -1;
  int background_height = -1;
};

}  // namespace launcher::testing
