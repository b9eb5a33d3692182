/*
 * Draws a packaged client's windows and sprite sheet and writes them as PNG files. RunPreview
 * checks the arguments, opens the package with an HTTP client that refuses every request, and has
 * DrawEverything collect the pictures in memory before WritePictures touches the disk. An empty
 * picture list signals failure between these steps, with the reason passed back through the shared
 * failure string. The exit status is 2 for wrong usage, 1 for a failure and 0 once the files are
 * written and their paths printed.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "client_pictures.h"
#include "commands.h"
#include "packaged_client.h"
#include "sprite_sheet_picture.h"
#include "tool_arguments.h"
#include "tool_platform.h"
#include "util/whole_file.h"

namespace launcher::tool {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: launcher-tool preview OUT -o DIR\n"
    "  draws what a player sees of OUT's package into DIR, as the Linux client draws it, on a\n"
    "  1366 x 768 screen whose work area leaves 40 pixels at the bottom for a panel: the\n"
    "  launcher (launcher.png, launcher-over.png, launcher-pressed.png), the game window\n"
    "  (game-maximized.png, game-normal.png, game-full-screen.png), the GM chat window\n"
    "  (gm-chat.png) and the labelled sprite sheet (sprite-sheet.png). Pages are not loaded:\n"
    "  their places are marked. The Windows client draws with GDI, and its text may differ.\n";
// The usage text spells these numbers out by hand, so a change to either constant stops the build
// until the text is brought along; the work area's bottom is 768 - 40 = 728.
static_assert(kPreviewScreen == platform::Size{1366, 768} &&
                  kPreviewWorkArea == platform::Rect{0, 0, 1366, 768 - 40},
              "the usage names the desktop the client is pictured on");
constexpr char kSheetEntry[] = "config/style.png";

int Fail(const std::string& failure) {
  std::fprintf(stderr, "launcher-tool preview: %s\n", failure.c_str());
  return 1;
}

// The preview asks no server: the platform's requests fail at once, as they would offline.
class OfflineHttpClient final : public platform::HttpClient {
 public:
  platform::HttpResult Get(const platform::HttpRequest&, platform::HttpBodySink&) override {
    return {.outcome = platform::HttpResult::Outcome::kTransportError,
            .status = 0,
            .error = "the preview asks no server"};
  }
};

// Cairo hands over the PNG in pieces, so each one is appended; closure is the vector that
// EncodePng passed in.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  std::vector<uint8_t>& png = *static_cast<std::vector<uint8_t>*>(closure);
  png.insert(png.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Nothing comes back when cairo reports a failure, so a half-encoded picture never reaches the
// disk.
std::optional<std::vector<uint8_t>> EncodePng(cairo_surface_t* picture) {
  std::vector<uint8_t> png;
  if (cairo_surface_write_to_png_stream(picture, AppendBytes, &png) != CAIRO_STATUS_SUCCESS) {
    return std::nullopt;
  }
  return png;
}

// Every picture is drawn before any file is written, and each file appears whole or not at
// all.
bool WritePictures(const fs::path& folder, const std::vector<NamedPicture>& pictures,
                   std::string& failure) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    failure = "cannot make the folder " + folder.string() + ": " + error.message();
    return false;
  }
  for (const NamedPicture& picture : pictures) {
    const fs::path path = folder / picture.name;
    const std::optional<std::vector<uint8_t>> png = EncodePng(picture.surface.get());
    // A failed encoding skips the write and sets no error code, so the message below then ends
    // without a system reason. The first failure stops the loop, and files already written stay.
    if (!png || !ReplaceWholeFile(path, {*png}, std::nullopt, error)) {
      failure = "cannot write " + path.string() + (error ? ": " + error.message() : "");
      return false;
    }
  }
  return true;
}

std::vector<NamedPicture> DrawEverything(LauncherConfig& config, platform::Services& services,
                                         std::string& failure) {
  std::vector<NamedPicture> pictures = PictureLauncher(config, services, failure);
  if (pictures.empty()) return {};
  std::vector<NamedPicture> game = PictureGameWindows(config, services, failure);
  if (game.empty()) return {};
  for (NamedPicture& picture : game) pictures.push_back(std::move(picture));
  Bitmap sheet;
  if (!config.LoadImage(kSheetEntry, sheet)) {
    failure = std::string(kSheetEntry) + " is missing or no picture";
    return {};
  }
  pictures.push_back({"sprite-sheet.png", DrawSpriteSheet(sheet, config), {}});
  // A picture without a surface could not be made at its window's size. One such picture fails the
  // whole preview, so no partial set is written.
  for (const NamedPicture& picture : pictures) {
    if (picture.surface) continue;
    failure = picture.name + " would be " + std::to_string(picture.window.Width()) + " x " +
              std::to_string(picture.window.Height()) + " pixels: no picture of that size";
    return {};
  }
  return pictures;
}

}  // namespace

int RunPreview(Arguments arguments) {
  const std::optional<ParsedArguments> parsed = ParseWithOutput(arguments);
  if (!parsed || parsed->positional.size() != 1 || !parsed->output || parsed->output->empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& client_path = parsed->positional.front();
  std::error_code error;
  if (!fs::is_regular_file(client_path, error)) {
    return Fail(client_path + ": no such file");
  }
  ToolPlatform platform;
  OfflineHttpClient offline;
  // The local variable does not hide the namespace here: a name before :: is looked up without
  // regard to variables.
  platform::Services services = platform::WithParts(platform.services(), offline);
  const std::unique_ptr<LauncherConfig> config =
      OpenPackagedClient("preview", client_path, services);
  if (!config) return 1;
  std::string failure;
  const std::vector<NamedPicture> pictures = DrawEverything(*config, services, failure);
  if (pictures.empty()) return Fail(failure + " (launcher-tool check tells more)");
  if (!WritePictures(*parsed->output, pictures, failure)) return Fail(failure);
  // The paths go to the standard output, apart from the messages on stderr, and only after every
  // file is in place.
  for (const NamedPicture& picture : pictures) {
    std::printf("%s\n", (fs::path(*parsed->output) / picture.name).c_str());
  }
  return 0;
}

}  // namespace launcher::tool
