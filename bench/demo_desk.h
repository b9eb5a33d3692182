#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/demo_platform_process.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace launcher::bench {

// The demo skin's window (config/main1.png) and the colour of the login page's button, which
// nothing else on the screen paints.
constexpr int kSkinWidth = 720;
constexpr int kSkinHeight = 460;
constexpr uint32_t kLoginButtonRgb = 0xD9A23B;

struct DeskOptions {
  testing::XvfbOptions screen = {};
  // The packed client opens the game window on the demo game page at once (firstUrl), without
  // its launcher window.
  bool straight_into_game = false;
  // With straight_into_game: the platform's page (a path) the game window opens instead.
  std::string first_page = {};
};

// A player's desk for the measurements and pictures: an X server with openbox, the demo
// platform on loopback and the demo skin packed into this build's client for that platform.
class DemoDesk {
 public:
  explicit DemoDesk(const DeskOptions& options = {});

  testing::XvfbDisplay& display() { return display_; }
  const testing::XvfbDisplay& display() const { return display_; }
  const testing::DemoPlatformProcess& platform() const { return platform_; }
  const std::string& client() const { return client_; }
  // The login page the skin's html area opens.
  std::string login_page() const { return platform_.base_url() + "/login.html"; }
  // The game page the login page leads to, on the server "青龙一区".
  std::string game_page() const {
    return platform_.base_url() + "/game/play?user=demo&skey=42&t=1";
  }

  // Starts a program as a player would: on this display, in a home of its own each time (no
  // cache from an earlier start), its output on stderr in `log`.
  std::unique_ptr<testing::ChildProcess> Start(const std::vector<std::string>& argv,
                                               const std::string& log = {});

 private:
  std::string PackClient(const DeskOptions& options);

  testing::TempDir scratch_;
  testing::XvfbDisplay display_;
  testing::DemoPlatformProcess platform_;
  std::string client_;
  int starts_ = 0;
};

// Ends a program started on the desk and waits until it has gone.
void Stop(std::unique_ptr<testing::ChildProcess>& program);

}  // namespace launcher::bench
