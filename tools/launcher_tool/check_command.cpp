/*
 * Checks a packed client and prints what its publisher should put right. RunCheck loads nothing
 * itself: PackageCheck::Run opens the executable, and the stage the client reached on loading
 * decides which checks make sense. Facts gathered early, such as the executable's format, the
 * entry names and the decoded sprite sheet, are kept in fields that the later checks read, so the
 * order of the steps in Run matters. Problems and warnings are gathered in separate lists, and
 * problems alone decide the exit code.
 */
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands.h"
#include "launcher_tool/skin_reference.h"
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
  // The size test keeps the subtraction from wrapping round when the text is shorter than the
  // suffix. The comparison heeds case, so ".PNG" does not end with ".png".
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A line of the check: what it concerns (an entry, or a key of config/cg.txt with its value),
// what is wrong with it, and the section of the skin reference that explains it.
std::string Finding(const std::string& subject, const std::string& fault, std::string_view anchor) {
  return subject + ": " + fault + "; see " + std::string(kSkinReferencePath) + "#" +
         std::string(anchor);
}

// A key of config/cg.txt as the publisher wrote it: "config/cg.txt [gamebutton3] image 19".
std::string Key(const std::string& section, const std::string& key, const std::string& value) {
  // An empty value is left out together with its blank, which also serves findings that name just
  // the key: "config/cg.txt [global] versionUrl".
  return std::string(kIniEntry) + " [" + section + "] " + key + (value.empty() ? "" : " " + value);
}

std::string Numbered(std::string_view section, int64_t number) {
  // Numbered("gamePic", 18) gives "gamePic18". Callers who pass "[gamePic" add the closing bracket
  // themselves.
  return std::string(section) + std::to_string(number);
}

std::string BeyondEntryCap(uint64_t size, uint64_t cap, const char* kind) {
  return "inflates to " + std::to_string(size) + " bytes: beyond the cap of " +
         std::to_string(cap) + " bytes for " + kind + ", so the client does not read it";
}

std::string BeyondPixelCap(platform::PictureSize size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height) +
         " pixels: beyond the cap of " + std::to_string(platform::kMaxPicturePixels) +
         " pixels in all and " + std::to_string(platform::kMaxPictureSide) +
         " a side for a picture, so the client does not decode it";
}

// Enough of a long name to tell which entry it is.
constexpr size_t kShownNameBytes = 48;

std::string ShortName(const std::string& name) {
  return std::string(CutUtf8(name, kShownNameBytes)) + "...";
}

std::string NameTooLong(const std::string& name) {
  // Gives the length of the whole name in bytes, because the subject of the finding shows it cut
  // by ShortName.
  return "name too long (" + std::to_string(name.size()) +
         " bytes; the client finds no entry whose name is longer than " +
         std::to_string(Package::kLongestFindableName) + ")";
}

// Everything a publisher wants to know before shipping a packed client, one line per problem.
class PackageCheck {
 public:
  // The services are kept by reference and must outlive the check.
  PackageCheck(const std::string& path, platform::Services& services)
      : path_(path), services_(services) {}

  // What the publisher should know but the player does not suffer from; filled by Run.
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Meant to be called once per object: the lists are not emptied first, so a second run would add
  // to the findings of the first.
  std::vector<std::string> Run() {
    PackagedClient client = LoadPackagedClient(path_, services_);
    if (client.stage == ClientStage::kNoPackage) {
      Report(path_, "no package can be opened in this executable (pack a skin behind it)",
             kPackageLayout);
      // Without a package there are no entries and no settings to look at, so this is the one
      // finding.
      return problems_;
    }
    config_ = client.config.get();
    // Must come before CheckSignature and CheckUpdateSettings, which rely on the format and on
    // signed_, set on the way.
    format_ = ExecutableFormatOf(path_);
    CheckSignature();
    const std::vector<std::string> names = config_->GetPackage()->EntryNames();
    // A set, so the pictures are checked, and their problems listed, in the order of their names.
    entries_.insert(names.begin(), names.end());

    RequireEntry(kIniEntry, "the settings", kPackageLayout);
    RequireEntry(kBackgroundEntry, "the launcher window's background", kPackageLayout);
    if (client.stage == ClientStage::kNoIni) ReportWhyIniDidNotLoad();
    // Must come before the checks of buttons and edges, which measure their cells against the
    // sheet decoded here.
    CheckPictures();
    if (client.stage == ClientStage::kNotParsed) {
      Report(Key("global", "linkCount", std::to_string(config_->GetInt("global", "linkCount", 0))),
             "the launcher needs at least one link (missing reads 0), so the client stops at "
             "start",
             kLauncherLinks);
    }
    // The settings can be read at both stages, even when the missing links stop the client; the
    // checks further down need the fully parsed lists.
    if (client.stage == ClientStage::kNotParsed || client.stage == ClientStage::kParsed) {
      CheckValueSizes();
      CheckUpdateSettings();
    }
    if (client.stage == ClientStage::kParsed) {
      RequireEntry(kSheetEntry, "the game window's frame and buttons", kSpriteSheet);
      RequireEntry(kLogoEntry, "the game window's logo", kTitleBar);
      CheckLinkFaces();
      CheckButtons();
      CheckEdges();
      // A skin with fewer than 18 cells is no problem here. The test also keeps CheckCellFrames,
      // which does not check the number, from reading past the list.
      if (config_->GetGamePics().size() >= kServerListCell) {
        CheckCellFrames(Numbered("[gamePic", kServerListCell) + "] (the server list's button)",
                        kServerListCell, 3);
      }
    }
    return problems_;
  }

 private:
  // Anchors of the skin reference's sections, which Finding puts after the "#"; a section renamed
  // there needs the same change here.
  static constexpr std::string_view kPackageLayout = "package-layout";
  static constexpr std::string_view kTextEncodings = "text-encodings";
  static constexpr std::string_view kSizeLimits = "size-limits";
  static constexpr std::string_view kPictures = "pictures";
  static constexpr std::string_view kLauncherLinks = "launcher-links";
  static constexpr std::string_view kGameButtons = "game-buttons";
  static constexpr std::string_view kGameWindowFrame = "game-window-frame";
  static constexpr std::string_view kSpriteSheet = "sprite-sheet";
  static constexpr std::string_view kTitleBar = "title-bar";
  static constexpr std::string_view kUpdates = "updates";
  static constexpr std::string_view kLinuxUpdates = "linux-updates";
  static constexpr std::string_view kWindowsUpdates = "windows-updates";

  // Adds a problem, which makes the command exit with 1; what Warn adds leaves the exit code
  // alone.
  void Report(const std::string& subject, const std::string& fault, std::string_view anchor) {
    problems_.push_back(Finding(subject, fault, anchor));
  }
  void Warn(const std::string& subject, const std::string& fault, std::string_view anchor) {
    warnings_.push_back("warning: " + Finding(subject, fault, anchor));
  }

  bool HasEntry(const std::string& name) const { return entries_.count(name) != 0; }

  void RequireEntry(const std::string& name, const std::string& role, std::string_view anchor) {
    if (!HasEntry(name)) Report(name, "missing (" + role + ")", anchor);
  }

  // Also sets signed_. When the file cannot be mapped or its layout is not recognised, the result
  // is empty and signed_ stays false, so the client counts as neither Windows nor Linux and the
  // warnings meant for one of them are skipped.
  std::optional<ExecutableFormat> ExecutableFormatOf(const std::string& path) {
    const std::unique_ptr<platform::MappedFile> mapped = services_.files.MapReadOnly(path, nullptr);
    const std::optional<ExecutableLayout> layout =
        mapped ? FindExecutableLayout(mapped->Bytes()) : std::nullopt;
    if (!layout) return std::nullopt;
    // Says that a certificate table is present, not that its signature has been verified.
    signed_ = layout->certificate_table != 0;
    return layout->format;
  }

  bool IsWindowsClient() const {
    // An empty optional equals no format, so an unknown executable gives false here and in
    // IsLinuxClient.
    return format_ == ExecutableFormat::kPe32 || format_ == ExecutableFormat::kPe32Plus;
  }
  bool IsLinuxClient() const {
    return format_ == ExecutableFormat::kElf32 || format_ == ExecutableFormat::kElf64;
  }

  // Every picture of the package must decode within the client's caps; the sprite sheet's
  // size is kept for the cells.
  void CheckPictures() {
    // The tests run from cheap to costly: the length of the name, the size the package states, the
    // size in the PNG header, and last the decoding. A picture over a cap is thus neither read nor
    // decoded, and each picture gets at most one finding, for the first test it fails.
    for (const std::string& name : entries_) {
      if (!EndsWith(name, ".png")) continue;
      // Tested before FindEntry, which cannot find so long a name; the picture would otherwise be
      // reported as damaged.
      if (name.size() > Package::kLongestFindableName) {
        Report(ShortName(name), NameTooLong(name), kPackageLayout);
        continue;
      }
      const std::optional<EntryInfo> entry = config_->GetPackage()->FindEntry(name);
      if (entry && entry->size > LauncherConfig::kMaxPictureBytes) {
        Report(name, BeyondEntryCap(entry->size, LauncherConfig::kMaxPictureBytes, "a picture"),
               kSizeLimits);
        continue;
      }
      // An entry that was not found and one that cannot be read both end up empty here and share
      // the finding below.
      const std::optional<std::vector<uint8_t>> bytes =
          entry ? config_->GetPackage()->ReadEntryAt(entry->index) : std::nullopt;
      if (!bytes) {
        Report(name, "damaged and cannot be read", kPictures);
        continue;
      }
      const std::optional<platform::PictureSize> size = platform::PngHeaderSize(*bytes);
      // A header that yields no size is not reported here; the decoder has the last word on such a
      // file.
      if (size && !platform::PictureSizeFits(*size)) {
        Report(name, BeyondPixelCap(*size), kSizeLimits);
        continue;
      }
      std::optional<Bitmap> picture = services_.images.Decode(*bytes);
      if (!picture || picture->empty()) {
        Report(name, "does not decode as a picture", kPictures);
      } else if (name == kSheetEntry) {
        sheet_ = std::move(picture);
      }
    }
  }

  // The Windows client takes an update only while it is signed itself; the publisher signs
  // after packing, so an unsigned one is only worth a warning.
  void CheckSignature() {
    if (IsWindowsClient() && !signed_) {
      Warn("the Windows client", "not signed, so it refuses every update (sign it after packing)",
           kWindowsUpdates);
    }
  }

  // A Linux client installs only what its publisher's key has signed; a Windows client has no
  // such key, so over plain http only its code signature vouches for the download.
  void CheckUpdateSettings() {
    const GlobalSettings& settings = config_->GetSettings();
    // Without a server there are no updates to find, so empty paths or a missing key deserve no
    // warning.
    if (settings.server.empty()) return;
    for (const auto& [key, path] :
         {std::pair{"versionUrl", &settings.versionUrl}, std::pair{"exeUrl", &settings.exeUrl}}) {
      if (path->empty()) {
        Warn(Key("global", key, ""), "empty while server is set, so no update can be found",
             kUpdates);
      }
    }
    const std::string server = "\"" + settings.server + "\"";
    // Whatever lacks the https scheme counts as plain http.
    const bool http = !HasHttpsScheme(settings.server);
    // A missing key is worth a warning over https too, just without the words on plain http. With
    // a key set, a Linux client gets no warning about http, because the key vouches for the
    // download.
    if (IsLinuxClient() && settings.updatePublicKey.empty()) {
      Warn(Key("global", "updatePublicKey", ""),
           std::string("empty, so this Linux client installs no update from ") +
               (http ? "the plain http server " : "") + server,
           kLinuxUpdates);
    } else if (IsWindowsClient() && http) {
      Warn(Key("global", "server", server),
           "plain http: anyone on the way can answer for the update server, and only the code "
           "signature vouches for the download",
           kWindowsUpdates);
    }
  }

  // Called when the package opened but the settings did not load. If the entry is missing
  // altogether it adds nothing, as RequireEntry has already reported that.
  void ReportWhyIniDidNotLoad() {
    const std::optional<EntryInfo> entry = config_->GetPackage()->FindEntry(kIniEntry);
    // The size comes first: an entry beyond the cap is not read at all, so damage or encoding
    // would be the wrong reason to give.
    if (entry && entry->size > LauncherConfig::kMaxIniBytes) {
      Report(kIniEntry, BeyondEntryCap(entry->size, LauncherConfig::kMaxIniBytes, "the settings"),
             kSizeLimits);
    } else if (entry) {
      Report(kIniEntry, "cannot be loaded: it is damaged or neither UTF-8 nor GBK text",
             kTextEncodings);
    }
  }

  void CheckValueSizes() {
    for (const OversizedValue& value : config_->GetOversizedValues()) {
      // The value is left out of the line, as it may be very long; the key is enough to find it.
      Report(Key(value.section, value.key, ""),
             std::to_string(value.bytes) + " bytes long: the client keeps only the first " +
                 std::to_string(value.limit) + " (counted in GBK)",
             kTextEncodings);
    }
    for (const OversizedCount& count : config_->GetOversizedCounts()) {
      Report(Key("global", count.key, std::to_string(count.value)),
             "the client reads only the first " + std::to_string(count.limit) + " sections",
             kSizeLimits);
    }
  }

  void CheckLinkFaces() {
    const std::vector<LinkEntry>& links = config_->GetLinks();
    for (size_t i = 0; i < links.size(); ++i) {
      // Links of types 1 to 3 are the ones checked for button pictures; other types are passed
      // over.
      if (links[i].type < 1 || links[i].type > 3) continue;
      // Links count from 1 in the settings and in file names: links[0] is section [link1] and
      // needs config/1_n.png, config/1_d.png and config/1_o.png. Each missing face gets a finding
      // of its own.
      const std::string number = std::to_string(i + 1);
      for (const char* face : {"_n", "_d", "_o"}) {
        const std::string name = "config/" + number + face + ".png";
        if (!HasEntry(name)) {
          Report(Key("link" + number, "type", std::to_string(links[i].type)),
                 "missing entry " + name + " (a face of its button)", kLauncherLinks);
        }
      }
    }
  }

  // Cells count from 1: with 20 cells, 1 to 20 pass, while 0 and 21 are reported. Callers must get
  // true before they pass a number on to CheckButtonSize or CheckCellFrames, which use it as an
  // index unchecked.
  bool CellInRange(const std::string& section, const std::string& key, int32_t cell,
                   std::string_view anchor) {
    const size_t count = config_->GetGamePics().size();
    if (cell >= 1 && static_cast<size_t>(cell) <= count) return true;
    Report(Key(section, key, std::to_string(cell)),
           "names no sprite cell (there are " + std::to_string(count) + ", picCount)", anchor);
    return false;
  }

  // Frames 0 .. frames - 1 of the cell must lie on the sprite sheet (when it decoded).
  void CheckCellFrames(const std::string& owner, int32_t cell_number, int32_t frames) {
    if (!sheet_) return;
    // Cell 1 is element 0 of the list, hence the subtraction; the number must be in range already.
    const GamePicEntry& cell = config_->GetGamePics()[static_cast<size_t>(cell_number) - 1];
    for (int32_t frame = 0; frame < frames; ++frame) {
      // Goes on after a frame that does not fit, so a button with three bad frames gives three
      // findings, each with its own top edge.
      if (FrameFits(cell, frame, sheet_->width, sheet_->height)) continue;
      Report(std::string(kIniEntry) + " " + owner,
             "frame " + std::to_string(frame) + " of " + Numbered("[gamePic", cell_number) +
                 "] at (" + std::to_string(cell.x) + ", " + std::to_string(FrameTop(cell, frame)) +
                 ") size " + std::to_string(cell.width) + " x " + std::to_string(cell.height) +
                 " is not inside " + kSheetEntry + " (" + std::to_string(sheet_->width) + " x " +
                 std::to_string(sheet_->height) + ")",
             kSpriteSheet);
    }
  }

  // A button is as large as its cell: a cell without width or height makes no button to see.
  void CheckButtonSize(const std::string& button, int32_t cell_number) {
    const GamePicEntry& cell = config_->GetGamePics()[static_cast<size_t>(cell_number) - 1];
    const std::string cell_section = Numbered("gamePic", cell_number);
    for (const auto& [key, size] :
         {std::pair{"width", cell.width}, std::pair{"height", cell.height}}) {
      // Negative sizes are reported like zero. A cell 0 wide and 20 high gives one finding, for
      // the width; both at 0 give two.
      if (size > 0) continue;
      Report(Key(cell_section, key, std::to_string(size)),
             std::string("a button needs a ") + key + " (" + button + " is cut from this cell)",
             kGameButtons);
    }
  }

  void CheckButtons() {
    const std::vector<GameButtonEntry>& buttons = config_->GetGameButtons();
    for (size_t i = 0; i < buttons.size(); ++i) {
      const std::string section = Numbered("gamebutton", i + 1);
      // A number that names no cell is reported once and ends the checks of this button, since the
      // next two would index the list with it.
      if (!CellInRange(section, "image", buttons[i].image, kGameButtons)) continue;
      CheckButtonSize("[" + section + "]", buttons[i].image);
      // A button needs frames 0, 1 and 2 on the sheet, whereas an edge in CheckEdges needs just
      // frame 0.
      CheckCellFrames("[" + section + "] image " + std::to_string(buttons[i].image),
                      buttons[i].image, 3);
    }
  }

  void CheckEdges() {
    const std::vector<int32_t>& edges = config_->GetEdgeImages();
    for (size_t i = 0; i < edges.size(); ++i) {
      // The keys count from 1, so edges[0] is reported as edgeImage1.
      const std::string key = Numbered("edgeImage", i + 1);
      if (CellInRange("global", key, edges[i], kGameWindowFrame)) {
        CheckCellFrames("[global] " + key + " " + std::to_string(edges[i]), edges[i], 1);
      }
    }
  }

  const std::string path_;
  platform::Services& services_;
  // Borrowed from the client that Run holds as a local variable, so it is valid only while Run is
  // at work; the Check methods must not be called from elsewhere.
  LauncherConfig* config_ = nullptr;
  std::optional<ExecutableFormat> format_;
  bool signed_ = false;
  std::set<std::string> entries_;
  // Empty until CheckPictures has decoded the sheet, and for good if the sheet is missing or
  // faulty.
  std::optional<Bitmap> sheet_;
  std::vector<std::string> problems_;
  std::vector<std::string> warnings_;
};

}  // namespace

// Exits with 2 for wrong usage, 1 when there are problems and 0 otherwise, so a script can tell
// them apart.
int RunCheck(Arguments arguments) {
  if (arguments.size() != 1) {
    std::fputs("usage: launcher-tool check OUT\n", stderr);
    return 2;
  }
  ToolPlatform platform;
  // Declared before the check, which keeps a reference to it, and so destroyed after it.
  platform::Services services = platform.services();
  PackageCheck check(arguments[0], services);
  // Must run before warnings() is read, as it fills that list too.
  const std::vector<std::string> problems = check.Run();
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  for (const std::string& warning : check.warnings()) std::printf("%s\n", warning.c_str());
  // Warnings do not count as problems: a client with warnings alone gets them printed, then this
  // line, and exit code 0.
  if (problems.empty()) std::printf("%s: no problems found\n", arguments[0].c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace launcher::tool
