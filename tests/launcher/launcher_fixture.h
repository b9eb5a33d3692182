#pragma once

#include <optional>
#include <string>
#include <vector>

#include "launcher/launcher_translucent_dlg.h"
#include "package/fake_client.h"
#include "support/archive_fixture.h"
#include "support/fake/fake_window_system.h"

namespace launcher::testing {

// A launcher window on the fake window system, made from a real package: cg.txt and the PNG
// pictures of its links, decoded by the real decoder.
class LauncherFixture {
 public:
  // Packs `cg_text` with `pictures` and parses it; false when the configuration did not parse.
  bool Install(const std::string& cg_text, const std::vector<ZipSource>& pictures);
  // Makes the launcher window and its controls.
  CLauncherTranslucentDlg& Open(const std::string& start_address = "");

  CLauncherStandardDlg& Companion() const { return *dialog_->GetCompanion(); }
  platform::fake::FakeWindow& Window() const;
  // The web view of the k-th html area.
  platform::fake::FakeWebView& View(size_t k = 0) const;

  FakeClient client;
  platform::fake::FakeWindowSystem windows;
  std::string game_address;
  int update_checks = 0;

 private:
  platform::Services services_ = client.fake().services();
  LauncherWindowContext context_{
      .config = client.config(),
      .services = services_,
      .windows = windows,
      .set_game_address = [this](const std::string& address) { game_address = address; },
      .start_update_check = [this] { ++update_checks; },
  };
  const Bitmap background_{.width = 480,
                           .height = 360,
                           .has_alpha = true,
                           .pixels = std::vector<uint32_t>(480 * 360, 0xFF336699)};
  std::optional<CLauncherTranslucentDlg> dialog_;
};

// Three faces of link N, each a solid colour of its own: N_n is (20 + N) x 10, N_d and N_o are
// 4 pixels larger each way.
std::vector<ZipSource> LinkFaces(int number);
// The colour (0xAARRGGBB) of face "n", "d" or "o" of link N.
uint32_t FacePixel(int number, char face);

}  // namespace launcher::testing
