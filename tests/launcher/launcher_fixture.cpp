/*
 * Packs a configuration and its pictures into the fake client, then builds the launcher dialog
 * from what was parsed, so Install comes before Open, and Open before Window or View.
 */
#include "launcher_fixture.h"

#include "support/rgba_png.h"

namespace launcher::testing {
namespace {

constexpr char kFaces[] = {'n', 'd', 'o'};

// Link 3, face 'd' gives 0x1E8040. Numbers above 25 overflow the red byte.
uint32_t FaceRgb(int number, char face) {
  const auto red = static_cast<uint32_t>(number * 10);
  const auto green = face == 'n' ? 0x20u : face == 'd' ? 0x80u : 0xE0u;
  return (red << 16) | (green << 8) | 0x40u;
}

}  // namespace

bool LauncherFixture::Install(const std::string& cg_text, const std::vector<ZipSource>& pictures) {
  std::vector<ZipSource> entries{{"config/cg.txt", TextBytes(cg_text)}};
  entries.insert(entries.end(), pictures.begin(), pictures.end());
  client.InstallPackage(entries);
  LauncherConfig& config = client.config();
  // Short-circuiting stops at the first step that fails, as each needs the one before.
  return config.OpenPackage() && config.LoadIni("config/cg.txt") && config.ParseSettings();
}

CLauncherTranslucentDlg& LauncherFixture::Open(const std::string& start_address) {
  // A second Open destroys the previous dialog, so references to it dangle.
  dialog_.emplace(context_, background_, start_address);
  dialog_->Create();
  return *dialog_;
}

platform::fake::FakeWindow& LauncherFixture::Window() const {
  return static_cast<platform::fake::FakeWindow&>(*dialog_->GetWindow());
}

platform::fake::FakeWebView& LauncherFixture::View(size_t k) const {
  return *Window().web_views().at(k);
}

std::vector<ZipSource> LinkFaces(int number) {
  std::vector<ZipSource> faces;
  for (const char face : kFaces) {
    const int grow = face == 'n' ? 0 : 4;
    // SolidPng takes alpha in the low byte, FacePixel has it in the high one: 0x1E8040FF here is
    // 0xFF1E8040 there.
    faces.push_back({"config/" + std::to_string(number) + "_" + face + ".png",
                     SolidPng(20 + number + grow, 10 + grow, (FaceRgb(number, face) << 8) | 0xFF)});
  }
  return faces;
}

uint32_t FacePixel(int number, char face) { return 0xFF000000u | FaceRgb(number, face); }

}  // namespace launcher::testing
