#include "package/launcher_config.h"

// The text is UTF-8 already; names compare without regard to ASCII letter case, and other
// bytes (the rest of UTF-8) compare as they are.
#define SI_NO_CONVERSION
// The library is used as a header alone (Debian's header keeps its templates' bodies behind this
// switch), so the client needs no SimpleIni binary on any platform.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <utility>

#include "package/executable_layout.h"
#include "package/ini_text.h"
#include "package/utf8_text.h"

namespace launcher {

struct LauncherConfig::IniDocument {
  // UTF-8 storage, multiple keys and multi-line values off: values are taken line by line,
  // byte for byte, and a repeated key replaces the earlier one.
  CSimpleIniA ini{false, false, false};
};

namespace {

const std::string kGlobal = "global";

// Buffer sizes of the record's text fields, terminator included.
constexpr size_t kBuffer32 = 32;
constexpr size_t kBuffer64 = 64;
constexpr size_t kBuffer128 = 128;
constexpr size_t kBuffer255 = 255;
constexpr size_t kBuffer256 = 256;

constexpr int32_t kWhite = 16777215;

std::string Numbered(std::string_view name, int32_t number) {
  return std::string(name) + std::to_string(number);
}

}  // namespace

LauncherConfig::LauncherConfig(platform::Services& services) : services_(services) {}

LauncherConfig::~LauncherConfig() = default;

void LauncherConfig::ShowStartFailure(std::string_view text, std::string_view caption) {
  services_.messages.Show(text, caption, platform::kMbOk);
}

bool LauncherConfig::OpenPackage() { return OpenPackageAt(services_.files.ExecutablePath()); }

bool LauncherConfig::OpenPackageAt(const std::string& executable_path) {
  platform::MapError error = platform::MapError::kNone;
  std::unique_ptr<platform::MappedFile> mapping =
      services_.files.MapReadOnly(executable_path, &error);
  if (!mapping) {
    if (error == platform::MapError::kMappingFailed) {
      ShowStartFailure("CreateMapFile fail", "启动失败!!!!!g");
    }
    return false;
  }
  const std::span<const uint8_t> archive = AppendedBytes(mapping->Bytes());
  if (archive.empty()) {
    ShowStartFailure("没有附加配置文件,请打包配置文件");
    return false;
  }
  std::unique_ptr<Package> package = Package::Open(archive);
  if (!package) {
    ShowStartFailure("OpenZip失败");
    return false;
  }
  // The package reads the mapped bytes in place, so the mapping goes only after it.
  package_.reset();
  mapping_ = std::move(mapping);
  package_ = std::move(package);
  return true;
}

bool LauncherConfig::LoadIni(const std::string& entry_name) {
  if (!package_ || !package_->FindEntry(entry_name)) {
    ShowStartFailure("读取ini文件失败");
    return false;
  }
  const std::optional<std::vector<uint8_t>> bytes = package_->ReadEntry(entry_name);
  const std::optional<std::string> text =
      bytes ? DecodeIniText(*bytes, services_.text) : std::nullopt;
  auto document = std::make_unique<IniDocument>();
  if (!text || document->ini.LoadData(DropUnclosedSectionLines(*text)) < 0) {
    ShowStartFailure("装载ini文件失败");
    return false;
  }
  ini_ = std::move(document);
  return true;
}

std::string LauncherConfig::GetString(const std::string& section, const std::string& key,
                                      const std::string& default_value) const {
  const char* value = ini_ ? ini_->ini.GetValue(section.c_str(), key.c_str(), nullptr) : nullptr;
  return value != nullptr ? std::string(value) : default_value;
}

int32_t LauncherConfig::GetInt(const std::string& section, const std::string& key,
                               int32_t default_value) const {
  const char* value = ini_ ? ini_->ini.GetValue(section.c_str(), key.c_str(), nullptr) : nullptr;
  return value != nullptr ? ParseLeadingInt(value) : default_value;
}

std::string LauncherConfig::ReadText(const std::string& section, const std::string& key,
                                     const std::string& default_value, size_t buffer_size) {
  std::string value = GetString(section, key, default_value);
  const size_t limit = buffer_size - 1;
  if (value.size() > limit) {
    oversized_.push_back({section, key, value.size(), limit});
    value.resize(CutUtf8(value, limit).size());
  }
  return value;
}

int32_t LauncherConfig::ReadCount(const std::string& key) {
  const int32_t value = GetInt(kGlobal, key, 0);
  if (value > kMaxSectionCount) {
    oversized_counts_.push_back({key, value, kMaxSectionCount});
    return kMaxSectionCount;
  }
  return value;
}

bool LauncherConfig::ParseSettings() {
  oversized_.clear();
  oversized_counts_.clear();
  GlobalSettings& s = settings_;

  gameheader_ = ReadText(kGlobal, "gameheader", "", kBuffer64);
  links_.clear();
  const int32_t link_count = ReadCount("linkCount");
  s.htmlHeadHeight = GetInt(kGlobal, "htmlHeadHeight", 0);
  s.minGameWidth = GetInt(kGlobal, "minGameWidth", 800);
  s.minGameHeight = GetInt(kGlobal, "minGameHeight", 600);

  s.urlplatform = ReadText(kGlobal, "urlplatform", "", kBuffer255);
  s.platform = ReadText(kGlobal, "platform", "", kBuffer255);
  s.gkey = ReadText(kGlobal, "gkey", "", kBuffer255);
  s.skey = ReadText(kGlobal, "skey", "", kBuffer255);
  s.sign = ReadText(kGlobal, "sign", "", kBuffer255);
  s.updatePublicKey = ReadText(kGlobal, "updatePublicKey", "", kBuffer255);

  edgeImages_.clear();
  for (int32_t i = 1; i <= 8; ++i)
    edgeImages_.push_back(GetInt(kGlobal, Numbered("edgeImage", i), 9));

  s.titleColor = GetInt(kGlobal, "titleColor", kWhite);
  s.loginCenterColor = GetInt(kGlobal, "loginCenterColor", kWhite);
  s.title = ReadText(kGlobal, "title", "", kBuffer128);
  s.firstUrl = ReadText(kGlobal, "firstUrl", "", kBuffer128);
  s.notityTitle = ReadText(kGlobal, "notityTitle", "", kBuffer64);
  s.clearFlashTitle = ReadText(kGlobal, "clearFlashTitle", "", kBuffer64);
  s.clearFlashMsg = ReadText(kGlobal, "clearFlashMsg", "", kBuffer128);
  s.closeMsg = ReadText(kGlobal, "closeMsg", "", kBuffer64);
  s.versionUrl = ReadText(kGlobal, "versionUrl", "", kBuffer128);
  s.exeUrl = ReadText(kGlobal, "exeUrl", "", kBuffer128);
  s.server = ReadText(kGlobal, "server", "", kBuffer64);
  s.version = ReadText(kGlobal, "version", "", kBuffer64);
  s.port = GetInt(kGlobal, "port", 80);
  const int32_t menu_count = ReadCount("menuCount");
  s.logx = GetInt(kGlobal, "logx", 0);
  s.logy = GetInt(kGlobal, "logy", 0);
  s.titlex = GetInt(kGlobal, "titlex", 0);
  s.titley = GetInt(kGlobal, "titley", 0);
  s.titleWidth = GetInt(kGlobal, "titleWidth", 0);
  s.titleHeight = GetInt(kGlobal, "titleHeight", 0);

  if (link_count < 1) return false;
  ReadLinks(link_count);
  ReadMenus(menu_count);
  ReadGamePics(ReadCount("picCount"));
  ReadGameButtons(ReadCount("gameButtonCount"));
  return true;
}

void LauncherConfig::ReadLinks(int32_t count) {
  for (int32_t n = 1; n <= count; ++n) {
    const std::string section = Numbered("link", n);
    LinkEntry entry;
    entry.url = ReadText(section, "url", "_blank", kBuffer256);
    entry.x = GetInt(section, "x", 0);
    entry.y = GetInt(section, "y", 0);
    entry.width = GetInt(section, "width", 0);
    entry.height = GetInt(section, "height", 0);
    entry.type = GetInt(section, "type", 0);
    links_.push_back(std::move(entry));
  }
}

void LauncherConfig::ReadMenus(int32_t count) {
  menus_.clear();
  for (int32_t n = 1; n <= count; ++n) {
    const std::string section = Numbered("menu", n);
    MenuEntry entry;
    entry.title = ReadText(section, "title", "", kBuffer32);
    entry.type = GetInt(section, "type", 0);
    entry.shortCut = GetInt(section, "shortCut", 0);
    menus_.push_back(std::move(entry));
  }
}

void LauncherConfig::ReadGamePics(int32_t count) {
  gamePics_.clear();
  for (int32_t n = 1; n <= count; ++n) {
    const std::string section = Numbered("gamePic", n);
    GamePicEntry entry;
    entry.x = GetInt(section, "x", 0);
    entry.y = GetInt(section, "y", 0);
    entry.width = GetInt(section, "width", 0);
    entry.height = GetInt(section, "height", 0);
    entry.interval = GetInt(section, "interval", 0);
    entry.count = GetInt(section, "count", 0);
    gamePics_.push_back(entry);
  }
}

void LauncherConfig::ReadGameButtons(int32_t count) {
  gameButtons_.clear();
  for (int32_t n = 1; n <= count; ++n) {
    const std::string section = Numbered("gamebutton", n);
    GameButtonEntry entry;
    entry.x = GetInt(section, "x", 0);
    entry.y = GetInt(section, "y", 0);
    entry.type = GetInt(section, "type", 0);
    entry.image = GetInt(section, "image", 0);
    entry.shortCut = GetInt(section, "shortCut", 0);
    entry.title = ReadText(section, "title", "", kBuffer32);
    entry.url = ReadText(section, "url", "", kBuffer256);
    entry.tips = ReadText(section, "tips", "", kBuffer32);
    entry.color = GetInt(section, "color", kWhite);
    // A button whose image names no cell gets no picture size rather than a read outside.
    if (entry.image >= 1 && static_cast<size_t>(entry.image) <= gamePics_.size()) {
      const GamePicEntry& cell = gamePics_[static_cast<size_t>(entry.image) - 1];
      entry.picWidth = cell.width;
      entry.picHeight = cell.height;
    }
    gameButtons_.push_back(std::move(entry));
  }
}

}  // namespace launcher
