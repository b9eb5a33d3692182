#include "fuzz_client.h"

#include <memory>
#include <string>
#include <vector>

namespace launcher::fuzz {
namespace {

// Every picture the windows load, and frames cut from the sprite sheet as the game window does.
void LoadPictures(LauncherConfig& config) {
  std::unique_ptr<BackgroundImage> background;
  config.LoadBackground("config/main1.png", background);
  Bitmap picture;
  config.LoadImage("config/logo.png", picture);
  config.LoadImage("config/1_n.png", picture);
  Bitmap sheet;
  if (!config.LoadImage("config/style.png", sheet)) return;
  for (const GamePicEntry& cell : config.GetGamePics()) {
    for (int32_t frame = 0; frame < 3; ++frame) {
      if (FrameFits(cell, frame, sheet.width, sheet.height)) CropFrame(sheet, cell, frame);
    }
  }
}

}  // namespace

FuzzClient::FuzzClient() {
  fake_.images = &decoder_;
  fake_.text = &codec_;
}

void FuzzClient::StartOn(std::span<const uint8_t> executable) {
  fake_.files.SetFile(fake_.files.ExecutablePath(),
                      std::vector<uint8_t>(executable.begin(), executable.end()));
  platform::Services services = fake_.services();
  LauncherConfig config(services);
  if (!config.OpenPackage()) return;
  config.GetPackage()->EntryNames();
  if (config.LoadIni("config/cg.txt")) config.ParseSettings();
  LoadPictures(config);
}

}  // namespace launcher::fuzz
