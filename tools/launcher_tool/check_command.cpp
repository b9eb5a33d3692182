#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commands.h"
#include "package/executable_layout.h"
#include "package/utf8_text.h"
#include "packaged_client.h"
#include "platform/picture_limits.h"
#include "tool_platform.h"
#include "update/update_text.h"

namespace launcher::tool {
namespace {

constexpr const char* kIniEntry = "config/cg.txt";
constexpr const char* kBackgroundEntry = "config/main1.png";
constexpr const char* kSheetEntry = "config/style.png";
constexpr const char* kLogoEntry = "config/logo.png";
// The server list's button takes its faces from this cell when the sheet has it.
constexpr int32_t kServerListCell = 18;

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Quoted(const std::string& entry) { return "\"" + entry + "\""; }

std::string BeyondEntryCap(const std::string& name, uint64_t size, uint64_t cap, const char* kind) {
  return Quoted(name) + " inflates to " + std::to_string(size) + " bytes: beyond the cap of " +
         std::to_string(cap) + " bytes for " + kind + ", so the client does not read it";
}

std::string BeyondPixelCap(const std::string& name, platform::PictureSize size) {
  return Quoted(name) + " is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
         " pixels: beyond the cap of " + std::to_string(platform::kMaxPicturePixels) +
         " pixels in all and " + std::to_string(platform::kMaxPictureSide) +
         " a side for a picture, so the client does not decode it";
}

// Enough of a long name to tell which entry it is.
constexpr size_t kShownNameBytes = 48;

std::string NameTooLong(const std::string& name) {
  return Quoted(std::string(CutUtf8(name, kShownNameBytes)) + "...") + ": name too long (" +
         std::to_string(name.size()) + " bytes; the client finds no entry whose name is longer " +
         "than " + std::to_string(Package::kLongestFindableName) + ")";
}

// Everything a publisher wants to know before shipping a packed client, one line per problem.
class PackageCheck {
 public:
  PackageCheck(const std::string& path, platform::Services& services)
      : path_(path), services_(services) {}

  // What the publisher should know but the player does not suffer from; filled by Run.
  const std::vector<std::string>& warnings() const { return warnings_; }

  std::vector<std::string> Run() {
    PackagedClient client = LoadPackagedClient(path_, services_);
    if (client.stage == ClientStage::kNoPackage) {
      Report(client.error);
      return problems_;
    }
    config_ = client.config.get();
    CheckSignature();
    const std::vector<std::string> names = config_->GetPackage()->EntryNames();
    entries_.insert(names.begin(), names.end());

    RequireEntry(kIniEntry, "the configuration");
    RequireEntry(kBackgroundEntry, "the launcher window's background");
    if (client.stage == ClientStage::kNoIni) ReportWhyIniDidNotLoad();
    CheckPictures();
    if (client.stage == ClientStage::kNotParsed) {
      Report("[global] linkCount is missing or below 1 (reads " +
             std::to_string(config_->GetInt("global", "linkCount", 0)) +
             "): the client stops at start");
    }
    if (client.stage == ClientStage::kNotParsed || client.stage == ClientStage::kParsed) {
      CheckValueSizes();
      CheckUpdateServer();
    }
    if (client.stage == ClientStage::kParsed) {
      RequireEntry(kSheetEntry, "the game window's frame and buttons");
      RequireEntry(kLogoEntry, "the game window's logo");
      CheckLinkFaces();
      CheckButtons();
      CheckEdges();
      if (config_->GetGamePics().size() >= kServerListCell) {
        CheckCellFrames("[gamePic18] (the server list's button)", kServerListCell, 3);
      }
    }
    return problems_;
  }

 private:
  void Report(std::string problem) { problems_.push_back(std::move(problem)); }
  void Warn(std::string warning) { warnings_.push_back("warning: " + std::move(warning)); }

  bool HasEntry(const std::string& name) const { return entries_.count(name) != 0; }

  void RequireEntry(const std::string& name, const std::string& role) {
    if (!HasEntry(name)) Report("missing entry " + Quoted(name) + " (" + role + ")");
  }

  // Every picture of the package must decode within the client's caps; the sprite sheet's
  // size is kept for the cells.
  void CheckPictures() {
    for (const std::string& name : entries_) {
      if (!EndsWith(name, ".png")) continue;
      if (name.size() > Package::kLongestFindableName) {
        Report(NameTooLong(name));
        continue;
      }
      const std::optional<EntryInfo> entry = config_->GetPackage()->FindEntry(name);
      if (entry && entry->size > LauncherConfig::kMaxPictureBytes) {
        Report(BeyondEntryCap(name, entry->size, LauncherConfig::kMaxPictureBytes, "a picture"));
        continue;
      }
      const std::optional<std::vector<uint8_t>> bytes =
          entry ? config_->GetPackage()->ReadEntryAt(entry->index) : std::nullopt;
      if (!bytes) {
        Report(Quoted(name) + " is damaged and cannot be read");
        continue;
      }
      const std::optional<platform::PictureSize> size = platform::PngHeaderSize(*bytes);
      if (size && !platform::PictureSizeFits(*size)) {
        Report(BeyondPixelCap(name, *size));
        continue;
      }
      std::optional<Bitmap> picture = services_.images.Decode(*bytes);
      if (!picture || picture->empty()) {
        Report(Quoted(name) + " does not decode as a picture");
      } else if (name == kSheetEntry) {
        sheet_ = std::move(picture);
      }
    }
  }

  // The Windows client takes an update only while it is signed itself; the publisher signs
  // after packing, so an unsigned one is only worth a warning.
  void CheckSignature() {
    const std::unique_ptr<platform::MappedFile> mapped =
        services_.files.MapReadOnly(path_, nullptr);
    const std::optional<ExecutableLayout> layout =
        mapped ? FindExecutableLayout(mapped->Bytes()) : std::nullopt;
    const bool windows = layout && (layout->format == ExecutableFormat::kPe32 ||
                                    layout->format == ExecutableFormat::kPe32Plus);
    if (windows && layout->certificate_table == 0) {
      Warn("the Windows client is not signed: updates will be refused (sign it after packing)");
    }
  }

  // Over plain http anyone on the way can answer for the update server; only a signature
  // then vouches for the download.
  void CheckUpdateServer() {
    const GlobalSettings& settings = config_->GetSettings();
    if (settings.server.empty() || !settings.updatePublicKey.empty()) return;
    if (HasHttpsScheme(settings.server)) return;
    Warn("[global] server " + Quoted(settings.server) +
         " is plain http and updatePublicKey is empty: Linux clients install no update, and "
         "Windows clients have only the code signature to go by");
  }

  void ReportWhyIniDidNotLoad() {
    const std::optional<EntryInfo> entry = config_->GetPackage()->FindEntry(kIniEntry);
    if (entry && entry->size > LauncherConfig::kMaxIniBytes) {
      Report(BeyondEntryCap(kIniEntry, entry->size, LauncherConfig::kMaxIniBytes,
                            "the configuration"));
    } else if (entry) {
      Report(Quoted(kIniEntry) + " cannot be loaded: it is damaged or neither UTF-8 nor GBK text");
    }
  }

  void CheckValueSizes() {
    for (const OversizedValue& value : config_->GetOversizedValues()) {
      Report("[" + value.section + "] " + value.key + " is " + std::to_string(value.bytes) +
             " bytes long: the client keeps only the first " + std::to_string(value.limit));
    }
    for (const OversizedCount& count : config_->GetOversizedCounts()) {
      Report("[global] " + count.key + " is " + std::to_string(count.value) +
             ": the client reads only the first " + std::to_string(count.limit) + " sections");
    }
  }

  void CheckLinkFaces() {
    const std::vector<LinkEntry>& links = config_->GetLinks();
    for (size_t i = 0; i < links.size(); ++i) {
      if (links[i].type < 1 || links[i].type > 3) continue;
      const std::string number = std::to_string(i + 1);
      for (const char* face : {"_n", "_d", "_o"}) {
        const std::string name = "config/" + number + face + ".png";
        if (!HasEntry(name)) {
          Report("[link" + number + "] type " + std::to_string(links[i].type) + ": missing entry " +
                 Quoted(name) + " (a face of its button)");
        }
      }
    }
  }

  bool CellInRange(const std::string& owner, const std::string& key, int32_t cell) {
    const size_t count = config_->GetGamePics().size();
    if (cell >= 1 && static_cast<size_t>(cell) <= count) return true;
    Report(owner + " " + key + " = " + std::to_string(cell) + " is outside 1.." +
           std::to_string(count) + " (picCount): it names no sprite cell");
    return false;
  }

  // Frames 0 .. frames - 1 of the cell must lie on the sprite sheet (when it decoded).
  void CheckCellFrames(const std::string& owner, int32_t cell_number, int32_t frames) {
    if (!sheet_) return;
    const GamePicEntry& cell = config_->GetGamePics()[static_cast<size_t>(cell_number) - 1];
    for (int32_t frame = 0; frame < frames; ++frame) {
      if (FrameFits(cell, frame, sheet_->width, sheet_->height)) continue;
      Report(owner + ": frame " + std::to_string(frame) + " of [gamePic" +
             std::to_string(cell_number) + "] at (" + std::to_string(cell.x) + ", " +
             std::to_string(FrameTop(cell, frame)) + ") size " + std::to_string(cell.width) +
             " x " + std::to_string(cell.height) + " is not inside " + Quoted(kSheetEntry) + " (" +
             std::to_string(sheet_->width) + " x " + std::to_string(sheet_->height) + ")");
    }
  }

  void CheckButtons() {
    const std::vector<GameButtonEntry>& buttons = config_->GetGameButtons();
    for (size_t i = 0; i < buttons.size(); ++i) {
      const std::string owner = "[gamebutton" + std::to_string(i + 1) + "]";
      if (CellInRange(owner, "image", buttons[i].image)) {
        CheckCellFrames(owner, buttons[i].image, 3);
      }
    }
  }

  void CheckEdges() {
    const std::vector<int32_t>& edges = config_->GetEdgeImages();
    for (size_t i = 0; i < edges.size(); ++i) {
      const std::string key = "edgeImage" + std::to_string(i + 1);
      if (CellInRange("[global]", key, edges[i])) CheckCellFrames("[global] " + key, edges[i], 1);
    }
  }

  const std::string path_;
  platform::Services& services_;
  LauncherConfig* config_ = nullptr;
  std::set<std::string> entries_;
  std::optional<Bitmap> sheet_;
  std::vector<std::string> problems_;
  std::vector<std::string> warnings_;
};

}  // namespace

int RunCheck(Arguments arguments) {
  if (arguments.size() != 1) {
    std::fputs("usage: launcher-tool check OUT\n", stderr);
    return 2;
  }
  ToolPlatform platform;
  platform::Services services = platform.services();
  PackageCheck check(arguments[0], services);
  const std::vector<std::string> problems = check.Run();
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  for (const std::string& warning : check.warnings()) std::printf("%s\n", warning.c_str());
  if (problems.empty()) std::printf("%s: no problems found\n", arguments[0].c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace launcher::tool
