// Screenshots of the packed demo client's launcher window with its login page, on an X server
// without a compositing manager (the window's shape cut from the skin's alpha) and with xcompmgr
// (the skin's own alpha over what lies behind).
// usage: launcher_screenshots FOLDER   (writes launcher-shaped.png, launcher-composited.png)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "demo_desk.h"
#include "desk_pictures.h"
#include "startup_probe.h"
#include "support/temp_dir.h"

namespace {

using launcher::bench::DemoDesk;
using launcher::bench::DesktopColour;

constexpr std::chrono::milliseconds kStartLimit{60000};
// The page is shown once its button is; its text may take a frame more.
constexpr std::chrono::milliseconds kSettle{1000};
// Desktop around the window, so that its outline shows.
constexpr int kMargin = 16;

bool Photograph(DemoDesk& desk, const std::filesystem::path& out) {
  launcher::bench::StartupProbe probe(desk.display().name(), launcher::bench::kLoginButtonRgb);
  auto client = desk.Start({desk.client()});
  const launcher::bench::StartupMoments moments = probe.Watch(client->pid(), kStartLimit);
  if (!moments.page_shown || !moments.area) {
    std::fprintf(stderr, "launcher_screenshots: the login page did not show for %s\n",
                 out.filename().c_str());
    return false;
  }
  std::this_thread::sleep_for(kSettle);
  launcher::testing::WriteFileBytes(
      out, launcher::bench::CropToPng(desk.display().Capture(), *moments.area, kMargin));
  launcher::bench::Stop(client);
  std::printf("%s\n", out.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: launcher_screenshots FOLDER\n", stderr);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    DemoDesk desk;
    const DesktopColour desktop(desk.display().name(), launcher::bench::kDesktopRgb);
    if (!Photograph(desk, folder / "launcher-shaped.png")) return 1;
    if (!desk.display().StartCompositor()) {
      std::fputs("launcher_screenshots: xcompmgr did not start\n", stderr);
      return 1;
    }
    return Photograph(desk, folder / "launcher-composited.png") ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "launcher_screenshots: %s\n", error.what());
    return 1;
  }
}
