/*
 * Takes arbitrary bytes through the client's start-up: they become the fake platform's executable,
 * whose package is opened, its settings parsed and its pictures decoded. Input that a step rejects
 * just ends or skips that step. What aborts the run is a loaded picture or cut frame whose size
 * and pixels disagree.
 */
#include "fuzz_client.h"

#include <memory>
#include <string>
#include <vector>

#include "fuzz_require.h"
#include "platform/picture_limits.h"

namespace launcher::fuzz {
namespace {

// A picture has a pixel for each place, within the pixel budget.
void RequireWhole(const Bitmap& picture) {
  // Checked before the casts, which would turn a width of -1 into 4294967295.
  FUZZ_REQUIRE(picture.width > 0 && picture.height > 0);
  const platform::PictureSize size{static_cast<uint32_t>(picture.width),
                                   static_cast<uint32_t>(picture.height)};
  FUZZ_REQUIRE(platform::PictureSizeFits(size));
  // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32.
  FUZZ_REQUIRE(picture.pixels.size() == uint64_t{size.width} * size.height);
}

// Every picture the windows load, and frames cut from the sprite sheet as the game window does.
void LoadPictures(LauncherConfig& config) {
  std::unique_ptr<BackgroundImage> background;
  config.LoadBackground("config/main1.png", background);
  for (const char* name : {"config/logo.png", "config/1_n.png"}) {
    Bitmap picture;
    if (config.LoadImage(name, picture)) RequireWhole(picture);
  }
  Bitmap sheet;
  if (!config.LoadImage("config/style.png", sheet)) return;
  RequireWhole(sheet);
  for (const GamePicEntry& cell : config.GetGamePics()) {
    for (int32_t frame = 0; frame < 3; ++frame) {
      // Cells come from the package's own settings and may lie outside the sheet, so CropFrame
      // gets only frames that fit.
      if (!FrameFits(cell, frame, sheet.width, sheet.height)) continue;
      const Bitmap face = CropFrame(sheet, cell, frame);
      FUZZ_REQUIRE(face.width == cell.width && face.height == cell.height);
      RequireWhole(face);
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
  // Runs even when the settings did not load.
  LoadPictures(config);
}

}  // namespace launcher::fuzz
